#pragma once

#include "platform/ui/core/view.h"

#include <QPointer>
#include <QString>
#include <functional>

namespace ui {

class Label;
class ScrollView;

// The pull control at the bottom of a list: pulling the content past its end shows "下拉刷新...",
// pulling further "释放刷新...", and letting go there shows "加载中..." and runs the action once.
// The owner calls stopAnimating when it is done (at once, or when the next page arrived).
class LoadMoreControl : public View {
    Q_OBJECT

public:
    enum class State { Stopped, Triggered, Loading };

    static inline const QString kPullText = QStringLiteral("下拉刷新...");
    static inline const QString kReleaseText = QStringLiteral("释放刷新...");
    static inline const QString kLoadingText = QStringLiteral("加载中...");

    // Adds the control to the bottom of `scrollView`; the scroll view owns it. The action should
    // hold its screen weakly.
    static LoadMoreControl* addToScrollView(ScrollView* scrollView, std::function<void()> action);

    [[nodiscard]] State state() const { return _state; }
    [[nodiscard]] QString text() const;
    void stopAnimating();

private:
    LoadMoreControl(ScrollView* scrollView, std::function<void()> action);
    // How far the content is pulled past its end.
    [[nodiscard]] double pullDistance() const;
    void setState(State state);
    void contentMoved();
    void dragEnded();
    void reposition();

    QPointer<ScrollView> _scrollView;
    std::function<void()> _action;
    Label* _label;
    State _state = State::Stopped;
    double _addedInset = 0;
};

} // namespace ui

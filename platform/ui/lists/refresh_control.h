#pragma once

#include "platform/ui/controls/attributed_string.h"
#include "platform/ui/controls/control.h"

#include <QColor>
#include <QPointer>

class QTimer;

namespace ui {

class Label;
class ScrollView;

// The pull-down control at the top of a list. Add it to a scroll view (a table) as a subview: pulling
// the content down past the control's height begins refreshing and sends ValueChanged once per pull;
// while refreshing the control stays in view until endRefreshing.
class RefreshControl : public Control {
    Q_OBJECT

public:
    RefreshControl();
    ~RefreshControl() override;

    [[nodiscard]] const AttributedString& attributedTitle() const { return _title; }
    void setAttributedTitle(const AttributedString& title);
    // The colour of the spinner and of a title without a colour of its own.
    [[nodiscard]] QColor tintColor() const { return _tintColor; }
    void setTintColor(const QColor& color);

    [[nodiscard]] bool isRefreshing() const { return _refreshing; }
    // From code: shows the control refreshing without sending an event.
    void beginRefreshing();
    void endRefreshing();

protected:
    bool event(QEvent* event) override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    void attach(ScrollView* scrollView);
    void contentMoved();
    void reposition();
    [[nodiscard]] double pullDistance() const;

    QPointer<ScrollView> _scrollView;
    AttributedString _title;
    QColor _tintColor;
    Label* _label;
    QTimer* _spinTimer;
    int _spinStep = 0;
    bool _refreshing = false;
    bool _firedThisPull = false;
};

} // namespace ui

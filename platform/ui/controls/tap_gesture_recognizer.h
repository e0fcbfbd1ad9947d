#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>

class QMouseEvent;

namespace ui {

class View;

enum class GestureRecognizerState { Possible, Ended };

// Recognises a tap (press and release inside the view without moving away) on its view or on any
// subview that does not take the touch itself, and then runs its action with the state Ended. The
// view must take touches (user interaction on). It belongs to the view it is added to.
class TapGestureRecognizer : public QObject {
    Q_OBJECT

public:
    using Action = std::function<void(TapGestureRecognizer* recognizer)>;

    explicit TapGestureRecognizer(Action action);

    void addToView(View* view);
    [[nodiscard]] View* view() const { return _view; }
    [[nodiscard]] GestureRecognizerState state() const { return _state; }
    // Where the touch was, in `view`'s bounds (nullptr: the window's coordinates).
    [[nodiscard]] QPointF locationInView(const View* view) const;
    [[nodiscard]] bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    // Asked at each press with the deepest view under the touch; false lets the touch go on as if
    // there were no recogniser.
    void setShouldReceiveTouch(std::function<bool(View* touched)> shouldReceive);

    // A touch moving this far (in points) is no longer a tap.
    static constexpr double kMaximumMovement = 10;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] QPointF positionInView(const QMouseEvent& event) const;

    Action _action;
    QPointer<View> _view;
    GestureRecognizerState _state = GestureRecognizerState::Possible;
    std::function<bool(View*)> _shouldReceive;
    bool _tracking = false;
    QPointF _start;
    QPointF _location;
    bool _enabled = true;
};

} // namespace ui

#pragma once

#include <QKeySequence>

namespace ui {

class View;
class ViewController;

enum class EventSubtype { None, MotionShake };

struct MotionEvent {
    EventSubtype subtype = EventSubtype::None;
};

// What a screen implements, beside ViewController, to hear shakes.
class MotionResponder {
public:
    virtual ~MotionResponder() = default;
    virtual void motionBeganWithEvent(EventSubtype /*motion*/, const MotionEvent& /*event*/) {}
    virtual void motionEndedWithEvent(EventSubtype /*motion*/, const MotionEvent& /*event*/) {}
    virtual void motionCancelledWithEvent(EventSubtype /*motion*/, const MotionEvent& /*event*/) {}
};

// The desktop's stand-in for shaking the phone: the shortcut (Ctrl+Shift+S) anywhere in the app, a
// tap on a view made to shake, or a call of shake(). Motion began, then ended, goes to the screen on
// top of the key window (the presented one, else the shown child of each container, down to the
// last), or the nearest of its parents that is a MotionResponder.
class Shake {
public:
    static inline const QKeySequence kShortcut{QStringLiteral("Ctrl+Shift+S")};

    // Listens for the shortcut application-wide; safe to call more than once.
    static void installShortcut();
    // Delivers one shake now. Returns the responder it reached, or nullptr.
    static MotionResponder* shake();
    // Makes a tap (a click) on `view` a shake too: the view takes touches and shows a pointing hand.
    static void shakeOnTap(View* view);
    // The controller on top of the key window, or nullptr without one.
    [[nodiscard]] static ViewController* topViewController();
};

} // namespace ui

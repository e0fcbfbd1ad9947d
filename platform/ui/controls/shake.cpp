/*
 * Turns a keyboard shortcut, a tap or a direct call into one shake, delivered to the controller on
 * top of the key window. topViewController walks down from the root through presented controllers
 * and showing children. shake then walks back up through parents and presenters to the first
 * MotionResponder and sends it began, then ended. installShortcut puts an application-wide filter
 * in front of key events.
 */
#include "platform/ui/controls/shake.h"

#include "platform/ui/controls/tap_gesture_recognizer.h"
#include "platform/ui/core/application.h"
#include "platform/ui/core/view_controller.h"
#include "platform/ui/core/window.h"

#include <QApplication>
#include <QKeyEvent>

namespace ui {

namespace {

class ShortcutFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // ShortcutOverride is taken as well, so a focused widget's own shortcut for the same keys
        // does not claim the press first; only the KeyPress shakes, and auto-repeat is skipped, so
        // holding the keys gives one shake.
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat() && QKeySequence(key->keyCombination()) == Shake::kShortcut) {
                if (event->type() == QEvent::KeyPress) {
                    Shake::shake();
                }
                event->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void Shake::installShortcut() {
    // The static pointer turns later calls into no-ops; parenting the filter to qApp ties its
    // lifetime to the application.
    static ShortcutFilter* filter = nullptr;
    if (!filter) {
        filter = new ShortcutFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

void Shake::shakeOnTap(View* view) {
    view->setUserInteractionEnabled(true);
    view->setCursor(Qt::PointingHandCursor);
    (new TapGestureRecognizer([](TapGestureRecognizer* /*recognizer*/) { shake(); }))->addToView(view);
}

ViewController* Shake::topViewController() {
    Window* window = Application::sharedApplication().keyWindow();
    if (!window || !window->rootViewController()) {
        return nullptr;
    }
    ViewController* controller = window->rootViewController().get();
    while (true) {
        if (ViewController* presented = controller->presentedViewController()) {
            controller = presented;
            continue;
        }
        ViewController* shown = nullptr;
        for (const ViewControllerPtr& child : controller->childViewControllers()) {
            // The loop does not stop at the first match: when several children are showing, the
            // last one in the list wins.
            if (child->isShowing()) {
                shown = child.get();
            }
        }
        if (!shown) {
            return controller;
        }
        controller = shown;
    }
}

MotionResponder* Shake::shake() {
    for (ViewController* controller = topViewController(); controller;
         controller = controller->parentViewController() ? controller->parentViewController()
                                                         : controller->presentingViewController()) {
        if (auto* responder = dynamic_cast<MotionResponder*>(controller)) {
            // The screen may close itself on began; keep it for ended.
            const std::shared_ptr<ViewController> keep = controller->weak_from_this().lock();
            const MotionEvent event{EventSubtype::MotionShake};
            // The search stops at the first MotionResponder on the path even if it does nothing
            // with the shake.
            responder->motionBeganWithEvent(EventSubtype::MotionShake, event);
            responder->motionEndedWithEvent(EventSubtype::MotionShake, event);
            return responder;
        }
    }
    // Reached when there is no key window, no root controller, or no MotionResponder on the path.
    return nullptr;
}

} // namespace ui

/*
 * Drives the app's UI from tests the way a user would. It shows a root controller in a window,
 * sends real mouse, key and wheel events to it, and reads back what is visible. Most actions call
 * settle and check that the target is shown before acting, so events land on the layout the user
 * would see. waitFor runs the event loop until a condition holds. The window from showWindow makes
 * animations finish immediately for as long as it lives.
 */
#include "tests/support/driver/driver.h"

#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/shake.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/controls/text_view.h"
#include "platform/ui/core/animation.h"
#include "platform/ui/core/application.h"
#include "platform/ui/core/navigation_bar.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/lists/scroll_view.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace driver {

namespace {

// Longest gap between two looks at a condition that no event announces.
constexpr int kWaitTickMs = 10;

// Restores the animation switch when the window goes.
class TestWindow : public ui::Window {
public:
    // Remembers the switch before forcing it on, so that destroying the window restores whatever
    // setting was there before.
    TestWindow()
        : _animationsWereImmediate(ui::animationsFinishImmediately()) {
        ui::setAnimationsFinishImmediately(true);
    }
    ~TestWindow() override { ui::setAnimationsFinishImmediately(_animationsWereImmediate); }

private:
    bool _animationsWereImmediate;
};

// Both the widget and its window must be visible; a visible widget inside a hidden window cannot
// be tapped.
bool isShown(const QWidget* widget) {
    return widget && widget->isVisible() && widget->window()->isVisible();
}

// Returns the first shown match in findChildren order, or null when there is none.
template <typename T> T* findShown(const QWidget* root, const std::function<bool(T*)>& matches) {
    for (T* candidate : root->findChildren<T*>()) {
        if (isShown(candidate) && matches(candidate)) {
            return candidate;
        }
    }
    return nullptr;
}

// Sends each character as a key press carrying its text, as a keyboard or an input method would
// (QTest::keyClicks takes Latin-1 only).
void typeKeys(QWidget* editor, const QString& text) {
    for (qsizetype at = 0; at < text.size(); ++at) {
        // A surrogate pair is sent as one two-unit character, while a high surrogate at the very
        // end goes alone.
        const bool pair = text[at].isHighSurrogate() && at + 1 < text.size();
        const QString character = text.mid(at, pair ? 2 : 1);
        const QChar first = character[0];
        // ASCII letters and digits carry their upper-case code, which is their Qt key; anything
        // else sends Key_unknown with the text alone. For example, 'a' gives Key_A (0x41).
        const int key = first.unicode() < 0x80 && first.isLetterOrNumber() ? first.toUpper().unicode()
                                                                           : int(Qt::Key_unknown);
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key(key), character, Qt::NoModifier);
        // Steps over the low surrogate already sent with its pair.
        at += pair ? 1 : 0;
    }
}

// Taps the input so it begins editing (or makes it first responder where a tap does not reach it),
// then types.
void typeInto(const QWidget* input, ui::Responder* responder, QWidget* editor, const QString& text) {
    // Taps only when the input is not yet editing, so typing into an input already being edited
    // does not tap it again.
    if (!responder->isFirstResponder()) {
        tap(input);
        if (!responder->isFirstResponder()) {
            responder->becomeFirstResponder();
        }
    }
    typeKeys(editor, text);
    settle();
}

} // namespace

std::unique_ptr<ui::Window> showWindow(const ui::ViewControllerPtr& root) {
    auto window = std::make_unique<TestWindow>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    // A window that fails to become active only produces a warning, and the window is still
    // returned.
    if (!QTest::qWaitForWindowActive(window.get())) {
        qWarning("driver: the window did not become active");
    }
    settle();
    return window;
}

// Events come first, then the key window's layout, then events again for whatever the layout
// posted.
void settle() {
    QCoreApplication::processEvents();
    if (ui::Window* window = ui::Application::sharedApplication().keyWindow()) {
        window->layoutIfNeeded();
    }
    QCoreApplication::processEvents();
}

void finishAnimations() {
    ui::finishRunningAnimations();
}

// Woken by what the app does next (a reply, a timer, a posted event) instead of a fixed 10 ms sleep
// after every look, so that a wait takes as long as the work it waits for; the tick keeps a
// condition that no event announces looked at as often as before.
bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QTimer tick;
    tick.start(kWaitTickMs);
    // WaitForMoreEvents blocks until something arrives, and the timer guarantees a wake-up every
    // 10 ms. Objects queued with deleteLater are then deleted before the condition is checked
    // again.
    while (!condition()) {
        if (deadline.hasExpired()) {
            // One last look after the deadline, so a condition that came true during the final
            // wait still counts.
            return condition();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

bool tapAt(const QWidget* view, const QPointF& point) {
    settle();
    if (!isShown(view)) {
        return false;
    }
    QWidget* window = view->window();
    // point is in the view's coordinates. The click goes to the window in window coordinates, so
    // it passes through the app's normal hit testing.
    const QPoint inWindow = view->mapTo(window, point.toPoint());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
    settle();
    return true;
}

bool tap(const QWidget* view) {
    // A null view gives false.
    return view && tapAt(view, QRectF(view->rect()).center());
}

bool tapBackground(const QWidget* view) {
    settle();
    if (!isShown(view)) {
        return false;
    }
    constexpr int kStep = 4;
    // Scans a 4-pixel grid from (2,2), row by row, and taps the first point not covered by a
    // visible child; it returns false if every point is covered.
    for (int y = kStep / 2; y < view->height(); y += kStep) {
        for (int x = kStep / 2; x < view->width(); x += kStep) {
            const QWidget* hit = view->childAt(x, y);
            if (!hit || !hit->isVisible()) {
                return tapAt(view, QPointF(x, y));
            }
        }
    }
    return false;
}

void typeText(ui::TextField* field, const QString& text) {
    typeInto(field, field, field->editor(), text);
}

void typeText(ui::TextView* textView, const QString& text) {
    typeInto(textView, textView, textView->editor(), text);
}

void pressReturn(ui::TextField* field) {
    QTest::keyClick(field->editor(), Qt::Key_Return);
    settle();
}

namespace {

// Keys go to the focused widget, or to the key window when nothing has focus. With neither,
// pressKey and typeOnKeyboard send nothing but still settle.
QWidget* keyboardReceiver() {
    if (QWidget* focused = QApplication::focusWidget()) {
        return focused;
    }
    return ui::Application::sharedApplication().keyWindow();
}

} // namespace

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    if (QWidget* receiver = keyboardReceiver()) {
        QTest::keyClick(receiver, key, modifiers);
    }
    settle();
}

void typeOnKeyboard(const QString& text) {
    if (QWidget* receiver = keyboardReceiver()) {
        typeKeys(receiver, text);
    }
    settle();
}

void shake() {
    ui::Shake::shake();
    settle();
}

bool wheel(const QWidget* view, int notches) {
    settle();
    if (!isShown(view)) {
        return false;
    }
    QWidget* window = view->window();
    const QPoint inWindow = view->mapTo(window, view->rect().center());
    // The event goes to the deepest child at the view's centre, as a system wheel would, or to the
    // window if there is none.
    QWidget* target = window->childAt(inWindow);
    target = target ? target : window;
    const QPointF local = target->mapFrom(window, QPointF(inWindow));
    const QPointF global = window->mapToGlobal(QPointF(inWindow));
    constexpr int kNotch = 120;
    for (int turned = 0; turned < std::abs(notches); ++turned) {
        // One notch is 120 units of angle delta, and a positive notch count gives a negative y,
        // which scrolls the content down. Three notches are sent as three separate events.
        QWheelEvent event(local, global, QPoint(), QPoint(0, notches > 0 ? -kNotch : kNotch), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Only a wheel that comes from the system climbs to the parents of a widget that leaves it, and
        // sendEvent would mark it as sent by the program.
        QSpontaneKeyEvent::setSpontaneous(&event);
        // notify delivers the event directly and keeps the spontaneous flag set above.
        qApp->notify(target, &event);
    }
    // The scroll views end a wheel session once it rests.
    constexpr int kWheelRestMilliseconds = 250;
    QTest::qWait(kWheelRestMilliseconds);
    settle();
    return true;
}

bool drag(const QWidget* view, const QPointF& by) {
    settle();
    if (!isShown(view)) {
        return false;
    }
    QWindow* window = view->window()->windowHandle();
    const QPoint start = view->mapTo(view->window(), view->rect().center());
    // The drag moves in 8 equal steps from the view's centre, each computed from the start so no
    // rounding adds up; by (0,-80) moves 10 pixels per step.
    constexpr int kSteps = 8;
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    for (int step = 1; step <= kSteps; ++step) {
        QTest::mouseMove(window, start + (by * step / kSteps).toPoint());
    }
    // A pause before lifting leaves no momentum, so the content stays where the finger left it.
    constexpr int kStillMilliseconds = 150;
    QTest::qWait(kStillMilliseconds);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + by.toPoint());
    settle();
    return true;
}

double scrolledDistance(const QWidget* view) {
    const auto* scrollView = qobject_cast<const ui::ScrollView*>(view);
    scrollView = scrollView ? scrollView : view->findChild<ui::ScrollView*>();
    // The Manhattan length counts scrolling in either direction: an offset of (30,-40) gives 70. A
    // view that neither is nor contains a ScrollView gives 0.
    return scrollView ? scrollView->contentOffset().manhattanLength() : 0;
}

ui::AlertView* visibleAlert() {
    const QList<ui::AlertView*> alerts = ui::AlertView::visibleAlerts();
    // The last of the visible alerts is the one returned.
    return alerts.isEmpty() ? nullptr : alerts.last();
}

bool tapAlertButton(const QString& title) {
    ui::AlertView* alert = visibleAlert();
    if (!alert) {
        return false;
    }
    // Only the first button with a matching title is tapped, and an unmatched title gives false.
    for (int index = 0; index < alert->numberOfButtons(); ++index) {
        if (alert->buttonTitleAtIndex(index) == title) {
            return tap(alert->buttonAtIndex(index));
        }
    }
    return false;
}

std::vector<ui::ViewController*> navigationStack(const ui::NavigationController* navigation) {
    std::vector<ui::ViewController*> stack;
    for (const ui::ViewControllerPtr& controller : navigation->viewControllers()) {
        stack.push_back(controller.get());
    }
    return stack;
}

void goBack(ui::NavigationController* navigation) {
    // Expects a non-empty stack. A custom left button replaces the back button, so the top
    // controller is popped directly; otherwise the back button is tapped as a user would.
    const ui::ViewControllerPtr& top = navigation->viewControllers().back();
    if (top->navigationItem()->leftBarButtonItem()) {
        navigation->popViewController(true);
    } else {
        tap(navigation->navigationBar()->backButtonView());
    }
}

QStringList visibleTexts(const QWidget* root) {
    QStringList texts;
    // Texts come in findChildren order. Labels count only when non-empty, while fields and text
    // views count even when empty, so an empty field still keeps its place.
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (!isShown(widget)) {
            continue;
        }
        if (const auto* label = qobject_cast<const ui::Label*>(widget)) {
            if (!label->text().isEmpty()) {
                texts.append(label->text());
            }
        } else if (const auto* field = qobject_cast<const ui::TextField*>(widget)) {
            texts.append(field->text());
        } else if (const auto* textView = qobject_cast<const ui::TextView*>(widget)) {
            texts.append(textView->text());
        }
    }
    return texts;
}

ui::Label* findLabel(const QWidget* root, const QString& text) {
    return findShown<ui::Label>(root, [&text](ui::Label* label) { return label->text() == text; });
}

ui::Button* findButton(const QWidget* root, const QString& title) {
    return findShown<ui::Button>(root,
                                 [&title](ui::Button* button) { return button->currentTitle() == title; });
}

QImage grab(QWidget* widget) {
    settle();
    // Settles first, so the image shows the laid-out state.
    return widget->grab().toImage();
}

QString saveScreenshot(QWidget* widget, const QString& name) {
    const QString folder = qEnvironmentVariable("QUELLARY_SCREENSHOTS");
    // Without QUELLARY_SCREENSHOTS nothing is written and an empty string is returned; the result
    // is also empty when saving fails.
    if (folder.isEmpty()) {
        return {};
    }
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    return grab(widget).save(path) ? path : QString();
}

} // namespace driver

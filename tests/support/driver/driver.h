#pragma once

// The UI driver: screen tests use the app as a user would. A tap is a real mouse click at the
// centre of a view, sent to the window so that whatever lies on top at that point gets it; typing
// goes to a text field's editor key by key. Everything runs on the main thread; waits spin the
// event loop until a condition holds.
//
//   auto window = driver::showWindow(navigationController);   // key window, laid out
//   driver::typeText(screen->phoneField(), "13800000000");
//   driver::tap(screen->loginButton());
//   ASSERT_TRUE(driver::waitFor([&] { return driver::visibleAlert() != nullptr; }));
//   EXPECT_EQ(driver::visibleAlert()->message(), "密码错误");
//   driver::tapAlertButton("确定");
//   driver::saveScreenshot(window.get(), "login-failed");      // when QUELLARY_SCREENSHOTS is set
//
// Animations take no time while a window made by showWindow is up (finishAnimations() ends any
// that still run).

#include "platform/ui/core/view_controller.h"
#include "platform/ui/core/window.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace ui {
class AlertView;
class Button;
class Label;
class NavigationController;
class TextField;
class TextView;
} // namespace ui

namespace driver {

// The window of the main screen's size with `root` as its root controller, made key, shown, active and
// laid out. Animations finish at once until it is destroyed.
[[nodiscard]] std::unique_ptr<ui::Window> showWindow(const ui::ViewControllerPtr& root);

// Lets pending events run and the key window lay itself out.
void settle();
// Ends every running animation now.
void finishAnimations();
// Spins the event loop until `condition` holds; false on time-out. The time-out is generous by
// default, since a wait ends as soon as the condition holds and a busy machine may take seconds: a
// test that expects the condition never to hold gives a short one of its own.
[[nodiscard]] bool waitFor(const std::function<bool()>& condition, int timeoutMs = 30'000);

// Clicks at the view's centre. False (and nothing sent) when the view is not visible in a window.
bool tap(const QWidget* view);
// Clicks at a point of the view's bounds.
bool tapAt(const QWidget* view, const QPointF& point);
// Clicks a point of `view` that no visible subview covers (a touch on the background).
bool tapBackground(const QWidget* view);
// Taps the field (so it begins editing), then types `text` key by key.
void typeText(ui::TextField* field, const QString& text);
void typeText(ui::TextView* textView, const QString& text);
// The return key in the field.
void pressReturn(ui::TextField* field);
// A key of the keyboard, sent where the keyboard sends it: to the widget with the keyboard focus, or
// to the key window when nothing has it.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types on the keyboard, key by key, into whatever has the keyboard focus.
void typeOnKeyboard(const QString& text);
// Delivers one shake to the screen on top (as the shortcut does).
void shake();
// Turns the mouse wheel over the view's centre by `notches` (positive: towards the end of the content)
// and waits for the wheel to rest; whatever lies under the pointer gets it, and what it leaves goes to
// its parents, as with a real wheel. False when the view is not visible in a window.
bool wheel(const QWidget* view, int notches);
// Drags a finger (the left button) from the view's centre by `by`, in steps, and lifts it.
bool drag(const QWidget* view, const QPointF& by);
// How far the content of a scroll view, or of the first scroll view inside `view` (a carousel's), has
// moved from its origin; 0 for a view without one.
[[nodiscard]] double scrolledDistance(const QWidget* view);

// The newest alert on screen, or nullptr.
[[nodiscard]] ui::AlertView* visibleAlert();
// Taps the visible alert's button with `title`; false without such a button.
bool tapAlertButton(const QString& title);

// The screens of a navigation stack, bottom first.
[[nodiscard]] std::vector<ui::ViewController*> navigationStack(const ui::NavigationController* navigation);
// Leaves the screen on top of the stack as a user would: its back button, or, where the screen puts its
// own item in that place (a tab's first screen), the navigation controller's pop.
void goBack(ui::NavigationController* navigation);

// What is shown under `root`: texts of visible labels, button titles and field texts, in tree order.
[[nodiscard]] QStringList visibleTexts(const QWidget* root);
// The first visible label showing `text` / button titled `title` under `root`, or nullptr.
[[nodiscard]] ui::Label* findLabel(const QWidget* root, const QString& text);
[[nodiscard]] ui::Button* findButton(const QWidget* root, const QString& title);

// A picture of the widget (the whole window for a window) as shown now.
[[nodiscard]] QImage grab(QWidget* widget);
// Saves grab(widget) as NAME.png in the folder QUELLARY_SCREENSHOTS names; returns the file's path,
// or an empty text when the variable is not set.
QString saveScreenshot(QWidget* widget, const QString& name);

} // namespace driver

/*
 * Builds the app's window over the main screen and moves root controllers' views in and out of it,
 * running their appearance callbacks around each move. setRootViewController and makeKeyAndVisible
 * both place the view through showControllerView before its appearing callbacks. A root is shown
 * only once the window is visible.
 */
#include "platform/ui/core/window.h"

#include "platform/ui/accessibility/navigation_focus.h"
#include "platform/ui/core/application.h"
#include "platform/ui/core/screen.h"

namespace ui {

Window::Window()
    : View(Screen::mainScreen().bounds())
    , _statusBar(new View()) {
    setRunsLayoutPasses(true);
    setBackgroundColor(Qt::white);
    setFixedSize(frame().size().toSize());
    _statusBar->setFrame(statusBarFrame());
    _statusBar->setUserInteractionEnabled(false);
    addSubview(_statusBar);
}

Window::~Window() {
    // A window torn down while its root shows first gives that root its disappearing callbacks,
    // unanimated, so the root is no longer marked as showing.
    if (_rootViewController && _rootViewController->isShowing()) {
        _rootViewController->beginAppearanceTransition(false, false);
        _rootViewController->endAppearanceTransition();
    }
    // The controllers own their views; other views (an alert) go with the window.
    discardLayout();
    for (View* view : subviews()) {
        if (view->viewController()) {
            view->removeFromSuperview();
        }
    }
}

QRectF Window::statusBarFrame() const {
    return {0, 0, frame().width(), kStatusBarHeight};
}

bool Window::isOnScreen() const {
    return isVisible();
}

void Window::setRootViewController(const ViewControllerPtr& controller) {
    if (controller == _rootViewController) {
        return;
    }
    const ViewControllerPtr old = _rootViewController;
    const bool onScreen = isOnScreen();
    // Read before the old view leaves, then handed to focusComingScreen so the new view takes the
    // focus only when the old one had it.
    const bool hadFocus = takeFocusWithin(this) != nullptr;
    // Both will-callbacks run before either did-callback: the old root begins disappearing, the
    // new one is placed and begins appearing, then the old and the new end, in that order. Off
    // screen, only the views swap, and makeKeyAndVisible shows the root later.
    if (old && onScreen) {
        old->beginAppearanceTransition(false, false);
    }
    if (old && old->isViewLoaded()) {
        old->view()->removeFromSuperview();
    }
    _rootViewController = controller;
    if (controller && onScreen) {
        showControllerView(controller.get());
        controller->beginAppearanceTransition(true, false);
    }
    if (old && onScreen) {
        old->endAppearanceTransition();
    }
    if (controller && onScreen) {
        controller->endAppearanceTransition();
        focusComingScreen(controller->view(), this, hadFocus);
    }
}

void Window::showControllerView(ViewController* controller) {
    View* view = controller->view();
    view->setFrame(bounds());
    // The top guide sits under the status bar strip; the bottom guide is zero.
    controller->setLayoutGuideLengths(kStatusBarHeight, 0);
    // Going below the strip keeps the strip drawn over the root view. Laying out at once gives the
    // view its frame before viewWillAppear.
    insertSubviewBelowSubview(view, _statusBar);
    layoutIfNeeded();
}

void Window::makeKeyAndVisible() {
    Application::sharedApplication()._keyWindow = this;
    // The window becomes key even when already visible, and a visible window stops here so its
    // root gets no second appearance.
    if (isOnScreen()) {
        return;
    }
    show();
    if (_rootViewController) {
        showControllerView(_rootViewController.get());
        _rootViewController->beginAppearanceTransition(true, false);
        _rootViewController->endAppearanceTransition();
        focusComingScreen(_rootViewController->view(), this, false);
    }
}

} // namespace ui

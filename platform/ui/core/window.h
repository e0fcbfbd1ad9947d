#pragma once

#include "platform/ui/core/view.h"
#include "platform/ui/core/view_controller.h"

namespace ui {

// The app's one window: as large as the main screen, white, with the 20-point status bar strip on top.
// Its root controller's view fills it; modally presented views cover it. It lays itself out on the
// event loop's next turn after a change.
class Window : public View {
    Q_OBJECT

public:
    static constexpr double kStatusBarHeight = 20;

    // A window of the main screen's size.
    Window();
    ~Window() override;

    [[nodiscard]] ViewControllerPtr rootViewController() const { return _rootViewController; }
    // Swaps the root: the old one's view leaves the window, the new one's fills it (from the time the
    // window shows) and has the keyboard focus as a whole, when the old one had it.
    void setRootViewController(const ViewControllerPtr& controller);
    // Shows the window and makes it the application's key window; its root's view has the keyboard
    // focus as a whole while nothing else has it.
    void makeKeyAndVisible();
    [[nodiscard]] QRectF statusBarFrame() const;

private:
    friend class ViewController;

    // Places a controller's view over the whole window, under the status bar strip.
    void showControllerView(ViewController* controller);
    [[nodiscard]] bool isOnScreen() const;

    ViewControllerPtr _rootViewController;
    View* _statusBar;
};

} // namespace ui

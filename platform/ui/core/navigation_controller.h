#pragma once

#include "platform/ui/accessibility/focus_place.h"
#include "platform/ui/core/navigation_bar.h"
#include "platform/ui/core/view_controller.h"

#include <QHash>
#include <QPointer>
#include <optional>
#include <vector>

namespace ui {

// A stack of screens under a navigation bar. The top screen's view shows; the ones below wait off the
// window. Pushing and popping run the appearance callbacks in the phone's order (the leaving screen's
// will-disappear, the coming one's will-appear, then the did-callbacks) while the stack is on screen.
// A pushed screen has the keyboard focus as a whole, no stop of it; going back gives the focus to what
// had it as the screen was pushed (the row or button that opened it), or to what now stands there.
class NavigationController : public ViewController {
    Q_OBJECT

public:
    explicit NavigationController(const ViewControllerPtr& rootViewController = nullptr);
    ~NavigationController() override;

    void pushViewController(const ViewControllerPtr& controller, bool animated);
    // Answers the popped screen, or nullptr at the root.
    ViewControllerPtr popViewController(bool animated);
    // Answer the popped screens, lowest first.
    std::vector<ViewControllerPtr> popToRootViewController(bool animated);
    std::vector<ViewControllerPtr> popToViewController(ViewController* controller, bool animated);
    // Takes the screen out of the stack wherever it stands: the top one is popped; one below the top
    // leaves at once, the top screen staying as it is. The last screen stays.
    void removeViewController(ViewController* controller, bool animated);
    [[nodiscard]] const std::vector<ViewControllerPtr>& viewControllers() const {
        return childViewControllers();
    }
    [[nodiscard]] ViewController* topViewController() const;

    [[nodiscard]] NavigationBar* navigationBar();
    [[nodiscard]] bool isNavigationBarHidden() const { return _navigationBarHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    void loadView() override;

protected:
    [[nodiscard]] std::vector<ViewController*> appearanceChildren() const override;
    [[nodiscard]] bool wantsBottomBarHidden() const override;
    void navigationItemChanged() override;

private:
    friend class TabBarController;

    // Moves the stack from `leaving` to the current top: views, bar, tab bar, appearance callbacks.
    // Going back (`opener` set), the keyboard focus then goes to what opened the leaving screen.
    void transition(const ViewControllerPtr& leaving, bool animated,
                    const std::optional<FocusPlace>& opener = std::nullopt);
    void placeTopView();
    void refreshBar();

    QPointer<NavigationBar> _bar; // the view owns it once loaded
    bool _navigationBarHidden = false;
    // What had the keyboard focus as each screen of the stack was pushed.
    QHash<const ViewController*, FocusPlace> _openers;
};

} // namespace ui

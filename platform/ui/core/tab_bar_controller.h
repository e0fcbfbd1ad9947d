#pragma once

#include "platform/ui/core/tab_bar.h"
#include "platform/ui/core/view_controller.h"

#include <QPointer>
#include <memory>
#include <vector>

namespace ui {

class TabBarController;

// Told about taps on the tab bar (optional methods).
class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    [[nodiscard]] virtual bool
    tabBarControllerShouldSelectViewController(TabBarController* /*tabBarController*/,
                                               ViewController* /*controller*/) {
        return true;
    }
    virtual void tabBarControllerDidSelectViewController(TabBarController* /*tabBarController*/,
                                                         ViewController* /*controller*/) {}
};

// Tabs of screens over a 49-point tab bar; the selected one's view shows. The bar hides while the
// selected screen asks for it (a pushed screen with hidesBottomBarWhenPushed).
class TabBarController : public ViewController {
    Q_OBJECT

public:
    static constexpr double kTabBarHeight = TabBar::kHeight;

    TabBarController();
    ~TabBarController() override;

    [[nodiscard]] const std::vector<ViewControllerPtr>& viewControllers() const {
        return childViewControllers();
    }
    void setViewControllers(const std::vector<ViewControllerPtr>& controllers, bool animated = false);
    [[nodiscard]] int selectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(int index);
    [[nodiscard]] ViewController* selectedViewController() const;
    void setSelectedViewController(ViewController* controller);
    [[nodiscard]] TabBar* tabBar() { return _tabBar; }
    [[nodiscard]] std::weak_ptr<TabBarControllerDelegate> delegate() const { return _delegate; }
    void setDelegate(const std::weak_ptr<TabBarControllerDelegate>& delegate) { _delegate = delegate; }

    // Shows or hides the bar for what the selected screen asks now.
    void updateTabBarVisibility();

    void loadView() override;

protected:
    [[nodiscard]] std::vector<ViewController*> appearanceChildren() const override;
    void navigationItemChanged() override;

private:
    void handleTap(int index);
    void placeSelectedView();
    void refreshItems();

    QPointer<TabBar> _tabBar; // the view owns it once loaded
    int _selectedIndex = -1;
    std::weak_ptr<TabBarControllerDelegate> _delegate;
};

} // namespace ui

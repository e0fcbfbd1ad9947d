#pragma once

#include "platform/ui/core/bar_items.h"
#include "platform/ui/core/layout_guide.h"
#include "platform/ui/core/view.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

class NavigationController;
class TabBarController;
class ViewController;
class Window;

using ViewControllerPtr = std::shared_ptr<ViewController>;

// Which edges of the screen a controller's view reaches under the bars of its containers.
enum RectEdge {
    RectEdgeNone = 0,
    RectEdgeTop = 1 << 0,
    RectEdgeLeft = 1 << 1,
    RectEdgeBottom = 1 << 2,
    RectEdgeRight = 1 << 3,
    RectEdgeAll = RectEdgeTop | RectEdgeLeft | RectEdgeBottom | RectEdgeRight,
};

// A screen: owns its root view (loaded on first access of view()) and gets the appearance callbacks as
// its containers show and hide it. Controllers are shared objects: create them with create<T>(); a stack,
// a property or a handler holding one keeps it alive, a weak hold is a std::weak_ptr.
class ViewController : public QObject, public std::enable_shared_from_this<ViewController> {
    Q_OBJECT

public:
    template <class T = ViewController, class... Args>
    [[nodiscard]] static std::shared_ptr<T> create(Args&&... args) {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }

    ViewController();
    ~ViewController() override;

    // The root view, loaded (loadView, then viewDidLoad) on first access.
    [[nodiscard]] View* view();
    [[nodiscard]] bool isViewLoaded() const { return _view != nullptr; }
    void loadViewIfNeeded();
    // Takes ownership; for loadView overrides.
    void setView(View* view);

    // Makes a plain view as large as the main screen; override to make another root view.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    // The constraint pass of the root view; overrides install constraints, then call this.
    virtual void updateViewConstraints();
    virtual void didReceiveMemoryWarning() {}

    [[nodiscard]] QString title() const { return _title; }
    void setTitle(const QString& title);
    [[nodiscard]] NavigationItem* navigationItem() { return &_navigationItem; }
    [[nodiscard]] TabBarItem* tabBarItem() { return &_tabBarItem; }
    void setTabBarItem(const TabBarItem& item);
    [[nodiscard]] bool hidesBottomBarWhenPushed() const { return _hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { _hidesBottomBarWhenPushed = hides; }
    [[nodiscard]] int edgesForExtendedLayout() const { return _edgesForExtendedLayout; }
    void setEdgesForExtendedLayout(int edges) { _edgesForExtendedLayout = edges; }
    [[nodiscard]] bool automaticallyAdjustsScrollViewInsets() const { return _adjustsScrollViewInsets; }
    void setAutomaticallyAdjustsScrollViewInsets(bool adjusts) { _adjustsScrollViewInsets = adjusts; }

    // The bottom of the bars above the view, and the top of the bars below it, in the view.
    [[nodiscard]] LayoutGuide* topLayoutGuide();
    [[nodiscard]] LayoutGuide* bottomLayoutGuide();

    // Containment.
    [[nodiscard]] ViewController* parentViewController() const { return _parent; }
    [[nodiscard]] const std::vector<ViewControllerPtr>& childViewControllers() const { return _children; }
    void addChildViewController(const ViewControllerPtr& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* /*parent*/) {}
    virtual void didMoveToParentViewController(ViewController* /*parent*/) {}
    // Swaps two children's views: `to`'s view takes the place and frame of `from`'s, the appearance
    // callbacks run, and `completion` runs when the animation of `animations` ends.
    void transitionFromViewControllerToViewController(ViewController* from, ViewController* to,
                                                      double duration, unsigned options,
                                                      const std::function<void()>& animations,
                                                      std::function<void(bool finished)> completion);
    // The nearest navigation or tab bar controller that holds this one.
    [[nodiscard]] NavigationController* navigationController() const;
    [[nodiscard]] TabBarController* tabBarController() const;

    // Modal presentation: the presented controller covers the window until dismissed.
    void presentViewController(const ViewControllerPtr& controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this controller presented, or this controller when it was presented.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    [[nodiscard]] ViewController* presentedViewController() const { return _presented.get(); }
    [[nodiscard]] ViewController* presentingViewController() const { return _presenting; }

    // Appearance transitions, run by containers: will-callbacks at begin, did-callbacks at end.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    // Between the start of an appearance and the start of a disappearance.
    [[nodiscard]] bool isShowing() const;
    // Whether the window the view last appeared in has been destroyed since; a popped screen whose
    // window is still there has not outlived it.
    [[nodiscard]] bool hasOutlivedItsWindow() const { return _appearedInWindow && _window.isNull(); }

protected:
    // The children whose views show now: appearance callbacks go on to them. By default the children
    // whose views lie in this controller's view.
    [[nodiscard]] virtual std::vector<ViewController*> appearanceChildren() const;
    // The tab bar stays hidden while a controller that asks for it is shown.
    [[nodiscard]] virtual bool wantsBottomBarHidden() const { return false; }
    // Sets the lengths of the layout guides; containers call it when placing the view.
    void setLayoutGuideLengths(double top, double bottom);
    // Called when the title or the navigation item changes.
    virtual void navigationItemChanged();

private:
    friend class NavigationController;
    friend class TabBarController;
    friend class Window;

    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    QPointer<View> _view;
    QString _title;
    NavigationItem _navigationItem;
    TabBarItem _tabBarItem;
    bool _hidesBottomBarWhenPushed = false;
    int _edgesForExtendedLayout = RectEdgeAll;
    bool _adjustsScrollViewInsets = true;
    std::unique_ptr<LayoutGuide> _topLayoutGuide;
    std::unique_ptr<LayoutGuide> _bottomLayoutGuide;
    double _topGuideLength = 0;
    double _bottomGuideLength = 0;
    ViewController* _parent = nullptr;
    std::vector<ViewControllerPtr> _children;
    ViewControllerPtr _presented;
    ViewController* _presenting = nullptr;
    Appearance _appearance = Appearance::Disappeared;
    bool _appearanceAnimated = false;
    QPointer<Window> _window;
    bool _appearedInWindow = false;
};

} // namespace ui

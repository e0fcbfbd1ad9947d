#pragma once

#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/page_control.h"
#include "platform/ui/lists/scroll_view.h"

#include <QPointer>

// The first launch's welcome pages: a paging scroll view from the interface file
// "WelcomeViewController" with four pages and one more swipe position past them, which shows the
// launch picture without the page dots; coming to rest there fades the tab bar in, which then
// becomes the window's root.
class WelcomeViewController : public ui::ViewController, public ui::ScrollViewDelegate {
    Q_OBJECT

public:
    static constexpr int kNumberOfPages = 4;

    void loadView() override;
    void viewDidLoad() override;

    [[nodiscard]] ui::ScrollView* scrollView() const { return _scrollView; }
    [[nodiscard]] ui::PageControl* pageControl();

    void scrollViewDidScroll(ui::ScrollView* scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView* scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView* scrollView) override;

    // Goes to the page as a swipe coming to rest there does; past the last page the tab bar fades in.
    // The pages' next and finish actions on the accessibility bus, Right arrow and Enter come here.
    void goToPage(int index);

private:
    void showTabBar();
    // Names each page by what it shows and gives it its next (or, on the last, finish) action.
    void setUpPageAccessibility();

    QPointer<ui::ScrollView> _scrollView;
    ui::PageControl* _pageControl = nullptr;
    bool _leaving = false;
};

#include "app/welcome_view_controller.h"

#include "app/app_style.h"
#include "app/main_tab_bar_controller.h"
#include "app/welcome_interface_views.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/core/animation.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/window.h"
#include "ui_WelcomeViewController.h"

#include <QShortcut>
#include <array>
#include <cmath>

namespace {

constexpr double kPageControlBottom = -30;
constexpr double kFadeSeconds = 0.5;

// What each page's picture shows, read out as the page's name.
constexpr std::array<const char*, WelcomeViewController::kNumberOfPages> kPageNames{
    "整点开抢：每天准时上新，好货限时抢", "摇一摇，抢到手：开抢时刻摇动手机，即可参与抢购",
    "凭码提货：下单后出示提货码，到店轻松领取", "发现身边好店：商家活动与招聘信息，一手掌握"};
constexpr auto kNextAction = "下一页";
constexpr auto kFinishAction = "开始使用";

} // namespace

void WelcomeViewController::loadView() {
    auto* root = new ui::View();
    Ui::WelcomeViewController form;
    form.setupUi(root);
    adoptInterfaceFrames(root);
    _scrollView = form.scrollView;
    setView(root);
}

void WelcomeViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    _scrollView->setDelegate(this);
    view()->addSubview(pageControl());
    ui::makeConstraints(pageControl(), [this](ui::ConstraintMaker& make) {
        make.centerX.equalTo(view());
        make.bottom.equalTo(view()).offset(kPageControlBottom);
    });
    setUpPageAccessibility();
    for (const auto key : {Qt::Key_Right, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        new QShortcut(QKeySequence(key), view(), [this] { goToPage(pageControl()->currentPage() + 1); });
    }
}

void WelcomeViewController::setUpPageAccessibility() {
    const double width = _scrollView->frame().width();
    for (WelcomePageView* page : _scrollView->findChildren<WelcomePageView*>()) {
        const int index = int(std::lround(page->frame().x() / width));
        if (index < 0 || index >= kNumberOfPages) {
            continue;
        }
        ui::setAccessibilityLabel(page, QString::fromUtf8(kPageNames.at(size_t(index))));
        const bool last = index == kNumberOfPages - 1;
        ui::addAccessibilityCustomAction(page, QString::fromUtf8(last ? kFinishAction : kNextAction),
                                         [this, index] { goToPage(index + 1); });
    }
}

void WelcomeViewController::goToPage(int index) {
    if (_leaving || index < 0 || index > kNumberOfPages) {
        return;
    }
    _scrollView->setContentOffset({index * _scrollView->frame().width(), 0});
    scrollViewDidEndDecelerating(_scrollView);
}

ui::PageControl* WelcomeViewController::pageControl() {
    if (!_pageControl) {
        _pageControl = new ui::PageControl();
        _pageControl->setNumberOfPages(kNumberOfPages);
        _pageControl->setCurrentPage(0);
        _pageControl->setPageIndicatorTintColor(AppStyle::pageIndicator());
        _pageControl->setCurrentPageIndicatorTintColor(AppStyle::orange());
        _pageControl->setTranslatesAutoresizingMaskIntoConstraints(false);
        // The dots follow the pages; a click of their own would move them away from the page shown.
        _pageControl->setUserInteractionEnabled(false);
    }
    return _pageControl;
}

// The dots count the four pages only: the position past them, where the tab bar fades in, has none.
void WelcomeViewController::scrollViewDidScroll(ui::ScrollView* scrollView) {
    const double lastPage = scrollView->frame().width() * (pageControl()->numberOfPages() - 1);
    pageControl()->setHidden(scrollView->contentOffset().x() > lastPage);
}

// A drag let go where the pages already rest has nothing left to decelerate: it comes to rest there.
// That is how a drag that the edge held at the position past the last page ends.
void WelcomeViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView* scrollView,
                                                                   bool decelerate) {
    if (!decelerate) {
        scrollViewDidEndDecelerating(scrollView);
    }
}

void WelcomeViewController::scrollViewDidEndDecelerating(ui::ScrollView* scrollView) {
    const int index = int(std::trunc(scrollView->contentOffset().x() / scrollView->frame().width()));
    pageControl()->setCurrentPage(index);
    if (index == pageControl()->numberOfPages()) {
        showTabBar();
    }
}

void WelcomeViewController::showTabBar() {
    _leaving = true;
    const auto tabBarController = ui::ViewController::create<MainTabBarController>();
    ui::View* tabBarView = tabBarController->view();
    tabBarView->setFrame(view()->bounds());
    tabBarView->setAlpha(0);
    view()->addSubview(tabBarView);
    // The tab bar holds the welcome screen until the window lets it go.
    auto self = std::static_pointer_cast<WelcomeViewController>(shared_from_this());
    ui::animate(
        kFadeSeconds, [tabBarView] { tabBarView->setAlpha(1); },
        [self, tabBarController, tabBarView](bool /*finished*/) {
            auto* window = qobject_cast<ui::Window*>(self->view()->window());
            tabBarView->removeFromSuperview();
            if (window) {
                window->setRootViewController(tabBarController);
            }
        });
}

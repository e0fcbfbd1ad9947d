#include "goods/snatch_goods_view_controller.h"

#include "goods/goods_style.h"
#include "goods/tab_root.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"

namespace {

constexpr auto kTitle = "抢货";
constexpr auto kTabImage = "SnatchGoodsTabBar1";
constexpr int kTabTag = 2;
constexpr auto kNote = "好货正在上架，敬请期待";

} // namespace

SnatchGoodsViewController::SnatchGoodsViewController() {
    generateTabBar();
}

void SnatchGoodsViewController::generateTabBar() {
    setTabBarItem(makeTabBarItem(QString::fromUtf8(kTitle), QLatin1String(kTabImage), kTabTag));
}

void SnatchGoodsViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QString::fromUtf8(kTitle));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    view()->setBackgroundColor(GoodsStyle::pageBackground());
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->addSubview(noteLabel());
    updateViewConstraints();
}

void SnatchGoodsViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (ui::NavigationController* navigation = navigationController()) {
        ui::NavigationBar* bar = navigation->navigationBar();
        bar->setBarTintColor(GoodsStyle::white());
        bar->setTintColor(GoodsStyle::orange());
        bar->setTitleTextAttributes({GoodsStyle::orange()});
    }
}

ui::Label* SnatchGoodsViewController::noteLabel() {
    if (!_noteLabel) {
        _noteLabel = makeEmptyPageNote(QString::fromUtf8(kNote));
    }
    return _noteLabel;
}

void SnatchGoodsViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(noteLabel(), [this](ui::ConstraintMaker& make) { make.center.equalTo(view()); });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}

#include "goods/home_view_controller.h"

#include "goods/goods_style.h"
#include "goods/tab_root.h"
#include "platform/ui/core/constraint_maker.h"

namespace {

constexpr auto kTitle = "首页";
constexpr auto kTabImage = "HomeTabBar";
constexpr int kTabTag = 0;
constexpr auto kNote = "精彩活动即将上线";

} // namespace

HomeViewController::HomeViewController() {
    generateTabBar();
}

void HomeViewController::generateTabBar() {
    setTabBarItem(makeTabBarItem(QString::fromUtf8(kTitle), QLatin1String(kTabImage), kTabTag));
}

void HomeViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QString::fromUtf8(kTitle));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    view()->setBackgroundColor(GoodsStyle::pageBackground());
    view()->addSubview(noteLabel());
    updateViewConstraints();
}

ui::Label* HomeViewController::noteLabel() {
    if (!_noteLabel) {
        _noteLabel = makeEmptyPageNote(QString::fromUtf8(kNote));
    }
    return _noteLabel;
}

void HomeViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(noteLabel(), [this](ui::ConstraintMaker& make) { make.center.equalTo(view()); });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}

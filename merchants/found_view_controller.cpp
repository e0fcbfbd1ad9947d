#include "merchants/found_view_controller.h"

#include "merchants/merchants_style.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/core/constraint_maker.h"

namespace {

constexpr auto kTitle = "发现";
constexpr auto kTabImage = "FoundTabBar";
constexpr int kTabTag = 3;
constexpr auto kNote = "身边的新鲜活动即将到来";

} // namespace

FoundViewController::FoundViewController() {
    ui::TabBarItem item(QString::fromUtf8(kTitle), ui::imageNamed(QLatin1String(kTabImage)), kTabTag);
    item.setTitleTextAttributesForState({MerchantsStyle::white()}, ui::TabBarItem::State::Normal);
    setTabBarItem(item);
}

void FoundViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QString::fromUtf8(kTitle));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    view()->setBackgroundColor(MerchantsStyle::pageBackground());
    view()->addSubview(noteLabel());
    updateViewConstraints();
}

ui::Label* FoundViewController::noteLabel() {
    if (!_noteLabel) {
        _noteLabel = new ui::Label();
        _noteLabel->setText(QString::fromUtf8(kNote));
        _noteLabel->setFont(MerchantsStyle::noteFont());
        _noteLabel->setTextColor(MerchantsStyle::noteGray());
        _noteLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _noteLabel;
}

void FoundViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(noteLabel(), [this](ui::ConstraintMaker& make) { make.center.equalTo(view()); });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}

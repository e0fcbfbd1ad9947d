#include "orders/confirm_bill_view_controller.h"

#include "orders/orders_style.h"
#include "platform/foundation/values.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "widgets/orange_navigation_bar.h"

namespace {

constexpr auto kTitle = "确认下单";
constexpr auto kPriceFormat = "￥%1元";
constexpr double kInset = 16;
constexpr double kSpacing = 12;

ui::Label* makeLabel(const QFont& font, const QColor& color) {
    auto* label = new ui::Label();
    label->setFont(font);
    label->setTextColor(color);
    label->setNumberOfLines(0);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}

} // namespace

void ConfirmBillViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(QString::fromUtf8(kTitle));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(OrdersStyle::pageBackground());
    view()->addSubview(nameLabel());
    view()->addSubview(priceLabel());
    nameLabel()->setText(foundation::textOf(_triggerInfoDict.value(QStringLiteral("name"))));
    const QVariant price = _triggerInfoDict.value(QStringLiteral("price"));
    priceLabel()->setText(foundation::isNull(price)
                              ? QString()
                              : QString::fromUtf8(kPriceFormat).arg(foundation::textOf(price)));
    updateViewConstraints();
}

void ConfirmBillViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    styleOrangeNavigationBarOf(this);
}

ui::Label* ConfirmBillViewController::nameLabel() {
    if (!_nameLabel) {
        _nameLabel = makeLabel(OrdersStyle::nameFont(), OrdersStyle::noteGray());
    }
    return _nameLabel;
}

ui::Label* ConfirmBillViewController::priceLabel() {
    if (!_priceLabel) {
        _priceLabel = makeLabel(OrdersStyle::loginButtonFont(), OrdersStyle::orange());
    }
    return _priceLabel;
}

void ConfirmBillViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(nameLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(view()).offset(kInset);
            make.leading.equalTo(view()).offset(kInset);
            make.trailing.equalTo(view()).offset(-kInset);
        });
        ui::makeConstraints(priceLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(nameLabel()->bottom()).offset(kSpacing);
            make.leading.equalTo(view()).offset(kInset);
        });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}

/*
 * Lays out the wallet's three building blocks: the profile block, an amount row and the
 * transaction-record cell. Each constructor creates its labels and adds them. Each
 * updateConstraints builds its layout only once, guarded by _didSetupConstraints, and then calls
 * the base class. The profile block and the amount row take their height from their labels' top
 * and bottom constraints, while the record cell fills the row height the table gives it.
 */
#include "orders/my_wallet_views.h"

#include "orders/order_labels.h"
#include "orders/orders_style.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"

namespace {

// Inset of the name from the block's top and leading edges and of the phone from its bottom; it is
// also the gap between name and level.
constexpr double kProfileInset = 20;
constexpr double kPhoneTop = 12;
constexpr double kRowInset = 20;
// Top and bottom inset of the row title, so the row is 12 + title height + 12 points tall.
constexpr double kRowVerticalInset = 12;
// Inset of the white card from each edge of the grey row; in the 80-point row the card is 72
// points tall.
constexpr double kCardInset = 4;
constexpr double kRecordInset = 8;
constexpr double kResultTop = 12;
// Fixed width of the amount label, whose text is centred in it.
constexpr double kMoneyWidth = 60;

} // namespace

MyWalletProfileView::MyWalletProfileView(const QRectF& frame)
    : ui::View(frame)
    , _nameLabel(OrderLabels::makeHugging(16, OrdersStyle::gray()))
    , _levelLabel(OrderLabels::makeHugging(14, OrdersStyle::gray()))
    , _phoneLabel(OrderLabels::makeHugging(14, OrdersStyle::gray())) {
    setBackgroundColor(OrdersStyle::white());
    addSubview(_nameLabel);
    addSubview(_levelLabel);
    addSubview(_phoneLabel);
}

void MyWalletProfileView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(_nameLabel, [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this).offset(kProfileInset);
            make.leading.equalTo(this).offset(kProfileInset);
        });
        ui::makeConstraints(_levelLabel, [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(_nameLabel->trailing()).offset(kProfileInset);
            // The level shares the name's bottom edge, so the smaller level text lines up with the
            // foot of the name.
            make.bottom.equalTo(_nameLabel->bottom());
        });
        ui::makeConstraints(_phoneLabel, [this](ui::ConstraintMaker& make) {
            make.top.equalTo(_nameLabel->bottom()).offset(kPhoneTop);
            make.leading.equalTo(_nameLabel->leading());
            // Pinning the phone to the block's bottom gives the block its height: 20 + name + 12 +
            // phone + 20.
            make.bottom.equalTo(this).offset(-kProfileInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

MyWalletCellView::MyWalletCellView(const QRectF& frame)
    : ui::View(frame)
    , _nameLabel(OrderLabels::makeHugging(14, OrdersStyle::gray()))
    , _moneyLabel(OrderLabels::makeHugging(14, OrdersStyle::gray())) {
    setBackgroundColor(OrdersStyle::white());
    addSubview(_nameLabel);
    addSubview(_moneyLabel);
}

void MyWalletCellView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(_nameLabel, [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(this).offset(kRowInset);
            make.top.equalTo(this).offset(kRowVerticalInset);
            make.bottom.equalTo(this).offset(-kRowVerticalInset);
        });
        ui::makeConstraints(_moneyLabel, [this](ui::ConstraintMaker& make) {
            make.trailing.equalTo(this).offset(-kRowInset);
            // The value is centred vertically on the title, 20 points from the trailing edge.
            make.centerY.equalTo(_nameLabel);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

MyWalletDealRecordTableViewCell::MyWalletDealRecordTableViewCell(ui::TableViewCellStyle style,
                                                                 const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
    , _innerContentView(new ui::View)
    , _payTypeLabel(OrderLabels::make(16, OrdersStyle::gray()))
    , _moneyLabel(OrderLabels::make(12, OrdersStyle::red()))
    , _payResultLabel(OrderLabels::make(12, OrdersStyle::gray()))
    , _timeLabel(OrderLabels::make(12, OrdersStyle::gray())) {
    // The grey content view shows around the white card as the gap between rows.
    contentView()->setBackgroundColor(OrdersStyle::pageBackground());
    _innerContentView->setBackgroundColor(OrdersStyle::white());
    _innerContentView->setTranslatesAutoresizingMaskIntoConstraints(false);
    _moneyLabel->setTextAlignment(ui::TextAlignment::Center);
    contentView()->addSubview(_innerContentView);
    for (ui::Label* label : {_payTypeLabel, _moneyLabel, _payResultLabel, _timeLabel}) {
        _innerContentView->addSubview(label);
    }
}

void MyWalletDealRecordTableViewCell::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(_innerContentView, [this](ui::ConstraintMaker& make) {
            // The card is inset 4 points on every edge, so neighbouring cards are 8 points apart.
            make.edges.equalTo(contentView()).inset(kCardInset);
        });
        ui::makeConstraints(_payTypeLabel, [this](ui::ConstraintMaker& make) {
            make.top.equalTo(_innerContentView).offset(kRecordInset);
            make.leading.equalTo(_innerContentView).offset(kRecordInset);
        });
        ui::makeConstraints(_moneyLabel, [this](ui::ConstraintMaker& make) {
            make.width.equalTo(kMoneyWidth);
            make.trailing.equalTo(_innerContentView).offset(-kRecordInset);
            make.bottom.equalTo(_payTypeLabel->bottom());
        });
        ui::makeConstraints(_payResultLabel, [this](ui::ConstraintMaker& make) {
            make.top.equalTo(_payTypeLabel->bottom()).offset(kResultTop);
            // The result text ends where the pay type text ends, which right-aligns it under the
            // type.
            make.trailing.equalTo(_payTypeLabel->trailing());
        });
        ui::makeConstraints(_timeLabel, [this](ui::ConstraintMaker& make) {
            make.trailing.equalTo(_innerContentView).offset(-kRecordInset);
            // The time shares the result's bottom edge at the card's trailing side.
            make.bottom.equalTo(_payResultLabel->bottom());
        });
        _didSetupConstraints = true;
    }
    ui::TableViewCell::updateConstraints();
}

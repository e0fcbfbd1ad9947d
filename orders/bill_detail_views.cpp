/*
 * Builds the white sections of the order detail page: a header with picture, name and two prices,
 * titled bars, two-column rows, the four-row order block and the pickup-code block. Each view
 * creates its subviews through lazy getters, adds them in its constructor and installs its
 * constraints once, guarded by _didSetupConstraints. Intrinsic sizes give each section a default
 * width of 320 and its own height, while the controller stretches the width and pins the order and
 * pickup blocks to fixed heights.
 */
#include "orders/bill_detail_views.h"

#include "orders/order_labels.h"
#include "orders/orders_style.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/delete_line_label.h"
#include "widgets/orange_button_view.h"

namespace {

// Default intrinsic width shared by the header, bars and rows.
constexpr double kRowWidth = 320;
constexpr double kHeaderHeight = 100;
constexpr double kBarHeight = 30;
constexpr double kRowHeight = 40;
constexpr double kInset = 8;
// Picture side; centred in the 100-high header, it leaves 10 above and 10 below.
constexpr double kPictureSide = 80;
constexpr double kFixLabelInset = 16;
// With kFixLabelInset, the value column starts 16 + 100 = 116 from a row's leading edge.
constexpr double kFixLabelWidth = 100;
constexpr double kTokenSpacing = 12;
constexpr double kCheckButtonWidth = 180;

} // namespace

BillDetailHeaderView::BillDetailHeaderView(const QRectF& frame)
    : ui::Control(frame) {
    setBackgroundColor(OrdersStyle::white());
    addSubview(billDetailImageView());
    addSubview(contentLabel());
    addSubview(currentMoneyLabel());
    addSubview(oldMoneyLabel());
}

ui::ImageView* BillDetailHeaderView::billDetailImageView() {
    if (!_billDetailImageView) {
        // The placeholder stays until the controller loads the product picture into this view.
        _billDetailImageView = new ui::ImageView(ui::imageNamed(QStringLiteral("ShoppingImagePlaceholder")));
        _billDetailImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _billDetailImageView;
}

ui::Label* BillDetailHeaderView::contentLabel() {
    if (!_contentLabel) {
        // The name label is made with the two-line helper so that long product names can wrap.
        _contentLabel = OrderLabels::makeTwoLines(OrdersStyle::kDetailTitleFontSize, OrdersStyle::gray());
    }
    return _contentLabel;
}

ui::Label* BillDetailHeaderView::currentMoneyLabel() {
    if (!_currentMoneyLabel) {
        _currentMoneyLabel = OrderLabels::make(OrdersStyle::kPriceFontSize, OrdersStyle::orange());
    }
    return _currentMoneyLabel;
}

DeleteLineLabel* BillDetailHeaderView::oldMoneyLabel() {
    if (!_oldMoneyLabel) {
        _oldMoneyLabel = OrderLabels::makeOldPrice(OrdersStyle::kDetailOldPriceFontSize);
    }
    return _oldMoneyLabel;
}

QSizeF BillDetailHeaderView::intrinsicContentSize() const {
    return {kRowWidth, kHeaderHeight};
}

// The picture sits on the left and is vertically centred. The name is top-aligned with the picture
// and the current price bottom-aligned with it, with the old price on the right of the current
// price sharing its bottom edge.
void BillDetailHeaderView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(billDetailImageView(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(this).offset(kInset);
            make.centerY.equalTo(this);
            make.size.equalTo(QSizeF(kPictureSide, kPictureSide));
        });
        ui::makeConstraints(contentLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(billDetailImageView()->top());
            make.leading.equalTo(billDetailImageView()->trailing()).offset(kInset);
            make.trailing.equalTo(this).offset(-kInset);
        });
        ui::makeConstraints(currentMoneyLabel(), [this](ui::ConstraintMaker& make) {
            make.bottom.equalTo(billDetailImageView()->bottom());
            make.leading.equalTo(contentLabel()->leading());
        });
        ui::makeConstraints(oldMoneyLabel(), [this](ui::ConstraintMaker& make) {
            make.bottom.equalTo(currentMoneyLabel()->bottom());
            make.leading.equalTo(currentMoneyLabel()->trailing()).offset(kInset);
        });
        _didSetupConstraints = true;
    }
    ui::Control::updateConstraints();
}

BillDetailBarView::BillDetailBarView(const QRectF& frame)
    : ui::View(frame) {
    setBackgroundColor(OrdersStyle::white());
    addSubview(barTitleLabel());
}

ui::Label* BillDetailBarView::barTitleLabel() {
    if (!_barTitleLabel) {
        _barTitleLabel = OrderLabels::make(OrdersStyle::kPriceFontSize, OrdersStyle::orange());
    }
    return _barTitleLabel;
}

QSizeF BillDetailBarView::intrinsicContentSize() const {
    return {kRowWidth, kBarHeight};
}

void BillDetailBarView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(barTitleLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.leading.equalTo(this).offset(kInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

BillDetailOrderContentView::BillDetailOrderContentView(const QRectF& frame)
    : ui::View(frame) {
    addSubview(fixLabel());
    addSubview(contentLabel());
}

ui::Label* BillDetailOrderContentView::fixLabel() {
    if (!_fixLabel) {
        _fixLabel = OrderLabels::make(OrdersStyle::kRowFontSize, OrdersStyle::gray());
        // The title hugs its text strongly while the value hugs weakly, so any spare row width
        // goes to the value.
        _fixLabel->setContentHuggingPriorityForAxis(ui::kLayoutPriorityDefaultHigh, ui::Axis::Horizontal);
    }
    return _fixLabel;
}

ui::Label* BillDetailOrderContentView::contentLabel() {
    if (!_contentLabel) {
        _contentLabel = OrderLabels::make(OrdersStyle::kRowFontSize, OrdersStyle::gray());
        _contentLabel->setContentHuggingPriorityForAxis(ui::kLayoutPriorityDefaultLow, ui::Axis::Horizontal);
    }
    return _contentLabel;
}

QSizeF BillDetailOrderContentView::intrinsicContentSize() const {
    return {kRowWidth, kRowHeight};
}

void BillDetailOrderContentView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(fixLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.leading.equalTo(this).offset(kFixLabelInset);
            // A fixed title width keeps the values of all four rows lined up in one column.
            make.width.equalTo(kFixLabelWidth);
        });
        ui::makeConstraints(contentLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.leading.equalTo(fixLabel()->trailing());
            make.trailing.equalTo(this).offset(-kInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

BillDetailOrderView::BillDetailOrderView(const QRectF& frame)
    : ui::View(frame) {
    setBackgroundColor(OrdersStyle::white());
    addSubview(orderNumberView());
    addSubview(orderTimeView());
    addSubview(orderCapacityView());
    addSubview(orderTakenView());
}

// Every row is made the same way here, so only its fixed title differs.
BillDetailOrderContentView* BillDetailOrderView::makeRow(const QString& title) {
    auto* row = new BillDetailOrderContentView();
    row->fixLabel()->setText(title);
    row->setTranslatesAutoresizingMaskIntoConstraints(false);
    return row;
}

BillDetailOrderContentView* BillDetailOrderView::orderNumberView() {
    if (!_orderNumberView) {
        _orderNumberView = makeRow(QStringLiteral("订单号："));
    }
    return _orderNumberView;
}

BillDetailOrderContentView* BillDetailOrderView::orderTimeView() {
    if (!_orderTimeView) {
        _orderTimeView = makeRow(QStringLiteral("下单时间："));
    }
    return _orderTimeView;
}

BillDetailOrderContentView* BillDetailOrderView::orderCapacityView() {
    if (!_orderCapacityView) {
        _orderCapacityView = makeRow(QStringLiteral("订单数量："));
    }
    return _orderCapacityView;
}

BillDetailOrderContentView* BillDetailOrderView::orderTakenView() {
    if (!_orderTakenView) {
        _orderTakenView = makeRow(QStringLiteral("领取时间："));
    }
    return _orderTakenView;
}

void BillDetailOrderView::updateConstraints() {
    if (!_didSetupConstraints) {
        // The four rows are laid out vertically along their centre X, and the first row's leading
        // edge is then pinned to this view.
        ui::distributeViews({orderNumberView(), orderTimeView(), orderCapacityView(), orderTakenView()},
                            ui::Axis::Vertical, 0, 0, true, ui::LayoutAttribute::CenterX);
        ui::makeConstraints(orderNumberView(),
                            [this](ui::ConstraintMaker& make) { make.leading.equalTo(this); });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

BillDetailOrderTakenContentView::BillDetailOrderTakenContentView(const QRectF& frame)
    : ui::View(frame) {
    setBackgroundColor(OrdersStyle::white());
    addSubview(titleLabel());
    addSubview(tokenLabel());
    addSubview(checkTokenCodeButtonView());
}

// The code is kept so handleGetCaptchaButton can turn it into a QR code, and it is shown after the
// fixed prefix.
void BillDetailOrderTakenContentView::setPickupCode(const QString& code) {
    _pickupCode = code;
    tokenLabel()->setText(QString::fromUtf8(kTokenPrefix) + code);
}

ui::Label* BillDetailOrderTakenContentView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = OrderLabels::makeTwoLines(OrdersStyle::kRowFontSize, OrdersStyle::gray());
        _titleLabel->setText(QStringLiteral(
            "凡是参加领取的赠品商品，请扫描下方商品领取码或者手动填入商品领取码（即一维码）。"));
    }
    return _titleLabel;
}

ui::Label* BillDetailOrderTakenContentView::tokenLabel() {
    if (!_tokenLabel) {
        _tokenLabel = OrderLabels::make(OrdersStyle::kRowFontSize, OrdersStyle::orange());
        // Before a code arrives, the label shows only the prefix.
        _tokenLabel->setText(QString::fromUtf8(kTokenPrefix));
    }
    return _tokenLabel;
}

OrangeButtonView* BillDetailOrderTakenContentView::checkTokenCodeButtonView() {
    if (!_checkTokenCodeButtonView) {
        _checkTokenCodeButtonView = new OrangeButtonView();
        _checkTokenCodeButtonView->setTranslatesAutoresizingMaskIntoConstraints(false);
        _checkTokenCodeButtonView->orangeButton()->setTitleForState(QStringLiteral("点击查看商品领取码"),
                                                                    ui::ControlStateNormal);
    }
    return _checkTokenCodeButtonView;
}

// Title at the top, code label 12 below it, button another 12 below and 180 wide. No bottom edge
// is set here; the controller's fixed 130 height bounds the block.
void BillDetailOrderTakenContentView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this).offset(kInset);
            make.leading.equalTo(this).offset(kInset);
            make.trailing.equalTo(this).offset(-kInset);
        });
        ui::makeConstraints(tokenLabel(), [this](ui::ConstraintMaker& make) {
            make.centerX.equalTo(this);
            make.top.equalTo(titleLabel()->bottom()).offset(kTokenSpacing);
        });
        ui::makeConstraints(checkTokenCodeButtonView(), [this](ui::ConstraintMaker& make) {
            make.centerX.equalTo(this);
            make.top.equalTo(tokenLabel()->bottom()).offset(kTokenSpacing);
            make.width.equalTo(kCheckButtonWidth);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

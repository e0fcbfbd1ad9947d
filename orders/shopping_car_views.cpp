/*
 * Builds the two views of the cart list: the row for one goods item and the header for one shop.
 * Each subview is made lazily by its getter, and the constructors call every getter once so that
 * all subviews exist and are added before any constraint refers to them. Constraints are installed
 * only on the first updateConstraints pass, guarded by a flag, and both views share the check box
 * maker and its placement from the anonymous namespace. Hosts fill the labels and the picture
 * after construction.
 */
#include "orders/shopping_car_views.h"

#include "orders/order_labels.h"
#include "orders/orders_style.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/lists/lists_style.h"
#include "platform/ui/lists/quantity_stepper.h"
#include "widgets/check_box.h"
#include "widgets/delete_line_label.h"

namespace {

// The gap between neighbouring subviews and between the outer subviews and the container's leading
// and trailing edges.
constexpr double kInset = 8;
constexpr double kCheckBoxSide = 20;
// The accessibility label ("select") for the check box of every row and header; it is read with
// fromUtf8 because the literal holds Chinese text.
constexpr auto kCheckBoxName = "选择";
constexpr double kPictureSide = 80;
constexpr double kOldPriceSpacing = 4;
constexpr double kStepperBottomInset = 4;
const QSizeF kStepperSize{70, 20};
constexpr double kStepperBorderWidth = 0.5;
constexpr double kStepperButtonWidth = 20;
const QSizeF kArrowSize{10, 12};
// The priority of the header title's two horizontal pins, so that those pins are the ones that
// give way when the title cannot fit between the check box and the arrow.
constexpr double kTitlePriority = 750;

// Shared by the row and the header, so both check boxes carry the same accessibility label and
// turn off autoresizing-mask constraints, which the constraint-based placement below needs.
CheckBox* makeCheckBox() {
    auto* box = new CheckBox();
    ui::setAccessibilityLabel(box, QString::fromUtf8(kCheckBoxName));
    box->setTranslatesAutoresizingMaskIntoConstraints(false);
    return box;
}

// Places a square box of kCheckBoxSide at the container's leading edge, kInset in from it and
// centred vertically. The row passes its content view as the container and the header passes
// itself.
void placeCheckBox(CheckBox* box, ui::View* container) {
    ui::makeConstraints(box, [container](ui::ConstraintMaker& make) {
        make.size.equalTo(QSizeF(kCheckBoxSide, kCheckBoxSide));
        make.centerY.equalTo(container);
        make.leading.equalTo(container).offset(kInset);
    });
}

} // namespace

// Each getter creates its subview on this first call, so every subview is added to the content
// view here, in this order.
ShoppingCarTableViewCell::ShoppingCarTableViewCell(ui::TableViewCellStyle style,
                                                   const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    contentView()->addSubview(checkBox());
    contentView()->addSubview(shoppingImageView());
    contentView()->addSubview(titleLabel());
    contentView()->addSubview(moneyLabel());
    contentView()->addSubview(oldMoneyLabel());
    contentView()->addSubview(quantityStepper());
}

// The first call creates the box and later calls return the same one, as with every getter below.
CheckBox* ShoppingCarTableViewCell::checkBox() {
    if (!_checkBox) {
        _checkBox = makeCheckBox();
    }
    return _checkBox;
}

ui::ImageView* ShoppingCarTableViewCell::shoppingImageView() {
    if (!_shoppingImageView) {
        _shoppingImageView = new ui::ImageView();
        _shoppingImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _shoppingImageView;
}

ui::Label* ShoppingCarTableViewCell::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = OrderLabels::makeTwoLines(OrdersStyle::kRowFontSize, OrdersStyle::lightGray());
    }
    return _titleLabel;
}

ui::Label* ShoppingCarTableViewCell::moneyLabel() {
    if (!_moneyLabel) {
        _moneyLabel = OrderLabels::make(OrdersStyle::kPriceFontSize, OrdersStyle::orange());
    }
    return _moneyLabel;
}

DeleteLineLabel* ShoppingCarTableViewCell::oldMoneyLabel() {
    if (!_oldMoneyLabel) {
        _oldMoneyLabel = OrderLabels::makeOldPrice(OrdersStyle::kSmallFontSize);
    }
    return _oldMoneyLabel;
}

// Its count shows only what the user stepped to: nothing reads or sends it.
ui::QuantityStepper* ShoppingCarTableViewCell::quantityStepper() {
    if (!_quantityStepper) {
        _quantityStepper = new ui::QuantityStepper();
        _quantityStepper->setBorderColor(OrdersStyle::orange());
        _quantityStepper->setBorderWidth(kStepperBorderWidth);
        _quantityStepper->setLabelTextColor(OrdersStyle::orange());
        _quantityStepper->setButtonTitleColorForState(OrdersStyle::orange(), ui::ControlStateNormal);
        _quantityStepper->setButtonWidth(kStepperButtonWidth);
        _quantityStepper->setTranslatesAutoresizingMaskIntoConstraints(false);
        _quantityStepper->setup();
    }
    return _quantityStepper;
}

// Lays the row out from left to right: the check box, then the 80-point square picture centred
// vertically, then the title from the picture's top to the trailing inset. In a 320-wide content
// view the title runs from 8+20+8+80+8 = 124 to 312, which leaves it 188 points. The price labels
// and the stepper sit along the picture's bottom line.
void ShoppingCarTableViewCell::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::View* content = contentView();
        placeCheckBox(checkBox(), content);
        ui::makeConstraints(shoppingImageView(), [this, content](ui::ConstraintMaker& make) {
            make.size.equalTo(QSizeF(kPictureSide, kPictureSide));
            make.centerY.equalTo(content);
            // The picture follows the check box's trailing edge, so moving or resizing the check
            // box moves the whole row.
            make.leading.equalTo(checkBox()->trailing()).offset(kInset);
        });
        ui::makeConstraints(titleLabel(), [this, content](ui::ConstraintMaker& make) {
            make.top.equalTo(shoppingImageView()->top());
            make.leading.equalTo(shoppingImageView()->trailing()).offset(kInset);
            make.trailing.equalTo(content).offset(-kInset);
        });
        // The price has no trailing pin, so its width follows its text.
        ui::makeConstraints(moneyLabel(), [this](ui::ConstraintMaker& make) {
            make.bottom.equalTo(shoppingImageView()->bottom());
            make.leading.equalTo(titleLabel()->leading());
        });
        ui::makeConstraints(oldMoneyLabel(), [this](ui::ConstraintMaker& make) {
            // The old price is tied to the price's trailing edge, so it shifts right as the
            // current price grows longer.
            make.leading.equalTo(moneyLabel()->trailing()).offset(kOldPriceSpacing);
            make.bottom.equalTo(shoppingImageView()->bottom());
        });
        ui::makeConstraints(quantityStepper(), [this, content](ui::ConstraintMaker& make) {
            make.size.equalTo(kStepperSize);
            // The stepper's bottom sits 4 points above the picture's bottom line, and its trailing
            // edge sits kInset in from the content's edge.
            make.bottom.equalTo(shoppingImageView()->bottom()).offset(-kStepperBottomInset);
            make.trailing.equalTo(content).offset(-kInset);
        });
        // The flag is set only after every constraint is made, so later passes skip straight to
        // the base call.
        _didSetupConstraints = true;
    }
    // The base implementation runs on every pass, whether or not the constraints were just made.
    ui::TableViewCell::updateConstraints();
}

ShoppingCarTableHeaderCell::ShoppingCarTableHeaderCell(const QRectF& frame)
    : ui::View(frame) {
    // A plain table's own header grey, as the platform's header view has.
    setBackgroundColor(ui::ListsStyle::plainHeaderColor());
    // This first call to each getter creates the check box, title and arrow.
    addSubview(checkBox());
    addSubview(titleLabel());
    addSubview(arrowImageView());
}

CheckBox* ShoppingCarTableHeaderCell::checkBox() {
    if (!_checkBox) {
        _checkBox = makeCheckBox();
    }
    return _checkBox;
}

ui::Label* ShoppingCarTableHeaderCell::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = OrderLabels::make(OrdersStyle::kRowFontSize, OrdersStyle::lightGray());
    }
    return _titleLabel;
}

ui::ImageView* ShoppingCarTableHeaderCell::arrowImageView() {
    if (!_arrowImageView) {
        _arrowImageView = new ui::ImageView(ui::imageNamed(QStringLiteral("ArrowRight")));
        _arrowImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _arrowImageView;
}

// In a 320-wide header the check box ends at 8+20 = 28, so the title starts at 36. The arrow, 10
// wide and 8 from the trailing edge, spans 302–312, so the title ends at 294, which leaves it 258
// points.
void ShoppingCarTableHeaderCell::updateConstraints() {
    if (!_didSetupConstraints) {
        placeCheckBox(checkBox(), this);
        ui::makeConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
            // The title is centred on the check box, which placeCheckBox centres on the header, so
            // all three subviews share one centre line.
            make.centerY.equalTo(checkBox());
            make.leading.equalTo(checkBox()->trailing()).offset(kInset).priority(kTitlePriority);
            make.trailing.equalTo(arrowImageView()->leading()).offset(-kInset).priority(kTitlePriority);
        });
        ui::makeConstraints(arrowImageView(), [this](ui::ConstraintMaker& make) {
            make.size.equalTo(kArrowSize);
            make.centerY.equalTo(this);
            make.trailing.equalTo(this).offset(-kInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

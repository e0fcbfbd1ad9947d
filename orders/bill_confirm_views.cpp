/*
 * Builds the checkout screen from constraint-laid views: two fixed-size info lines, a shop header,
 * an item view, three single-line views, and two table cells that put them together. Each child
 * has a getter that creates it on first call and returns the same pointer afterwards. Each
 * constructor calls these getters, so every child exists and is added before any constraint refers
 * to it. Each updateConstraints installs its constraints only on its first run, guarded by
 * _didSetupConstraints, and then calls its base class. The anonymous helpers build labels with a
 * horizontal hugging priority and pin a view to an edge, or beside another view on its centre
 * line.
 */
#include "orders/bill_confirm_views.h"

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

// Both info views return this as their intrinsic content size, so with no outer size constraint
// they report 320 by 30.
const QSizeF kBlockSize{320, 30};
// Edge margin of the two info lines only; every other view here uses kInset.
constexpr double kBlockInset = 16;
constexpr double kInset = 8;
constexpr double kLocationSpacing = 4;
const QSizeF kLocationSize{10, 16};
const QSizeF kArrowSize{10, 12};
constexpr double kPictureSide = 80;
// The item view's fixed height inside the cell; the delivery, message and total lines below it
// each get kLineHeight, separated by kLineSpacing.
constexpr double kItemHeight = 100;
constexpr double kLineHeight = 30;
constexpr double kLineSpacing = 1;
// Gap between the item-count label and the total caption in the shop summary line.
constexpr double kCountSpacing = 16;
// Width of the confirm button and its gap to the grand-total label in the last cell.
constexpr double kConfirmButtonWidth = 60;
constexpr double kConfirmSpacing = 16;

// A label whose horizontal hugging says whether it keeps its width (750) or takes the free width
// (250).
ui::Label* makeLabel(double fontSize, const QColor& color, double hugging, const QString& text = {}) {
    // The default empty text leaves the label blank until a caller fills it. The hugging priority
    // is applied after the text, on the horizontal axis only.
    ui::Label* label = OrderLabels::make(fontSize, color);
    label->setText(text);
    label->setContentHuggingPriorityForAxis(hugging, ui::Axis::Horizontal);
    return label;
}

// High hugging keeps the label at its text width, so a low-hugging neighbour pinned on both sides
// takes up the spare room instead.
ui::Label* makeFixLabel(double fontSize, const QColor& color, const QString& text) {
    return makeLabel(fontSize, color, ui::kLayoutPriorityDefaultHigh, text);
}

// A blank, low-hugging label. When it is pinned at both ends it stretches over the spare width, as
// the address and message labels do.
ui::Label* makeValueLabel(double fontSize, const QColor& color) {
    return makeLabel(fontSize, color, ui::kLayoutPriorityDefaultLow);
}

// Loads the image by asset name. Autoresizing-mask translation is switched off so that only the
// constraints from updateConstraints place the view; mask-derived constraints could otherwise
// compete with them.
ui::ImageView* makeImageView(const char* name) {
    auto* imageView = new ui::ImageView(ui::imageNamed(QLatin1String(name)));
    imageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    return imageView;
}

// Default-constructs a view of any type, ready for constraint layout. The item cell uses it for
// its four parts.
template <class View> View* makeLine() {
    auto* view = new View();
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    return view;
}

// `label` centred vertically in `line`, `inset` from its leading edge.
void placeAtLeading(ui::View* label, ui::View* line, double inset) {
    ui::makeConstraints(label, [line, inset](ui::ConstraintMaker& make) {
        make.centerY.equalTo(line);
        make.leading.equalTo(line).offset(inset);
    });
}

// `label` centred vertically in `line`, `inset` from its trailing edge.
void placeAtTrailing(ui::View* label, ui::View* line, double inset) {
    ui::makeConstraints(label, [line, inset](ui::ConstraintMaker& make) {
        make.centerY.equalTo(line);
        // The inset is negated so that a positive value moves the label inward from the trailing
        // edge.
        make.trailing.equalTo(line).offset(-inset);
    });
}

// `label` on `anchor`'s centre line, ending where `anchor` begins.
void placeBefore(ui::View* label, ui::View* anchor, double spacing = 0) {
    ui::makeConstraints(label, [anchor, spacing](ui::ConstraintMaker& make) {
        make.centerY.equalTo(anchor);
        // The spacing is negated so the label ends that far before anchor's leading edge. The
        // default of 0 makes the two views touch.
        make.trailing.equalTo(anchor->leading()).offset(-spacing);
    });
}

// `label` on `anchor`'s centre line, beginning where `anchor` ends.
void placeAfter(ui::View* label, ui::View* anchor, double spacing = 0) {
    ui::makeConstraints(label, [anchor, spacing](ui::ConstraintMaker& make) {
        make.centerY.equalTo(anchor);
        // Unlike placeBefore, a positive spacing is used as is, because it pushes the label toward
        // the trailing side.
        make.leading.equalTo(anchor->trailing()).offset(spacing);
    });
}

} // namespace

// Calling the getters here creates all four labels and adds them as subviews. This guarantees they
// are in the view before updateConstraints ties them to it.
BillConfirmCargoReceiverInfoView::BillConfirmCargoReceiverInfoView(const QRectF& frame)
    : ui::View(frame) {
    setBackgroundColor(OrdersStyle::white());
    addSubview(cargoReceiverFixLabel());
    addSubview(cargoReceiverLabel());
    addSubview(phoneFixLabel());
    addSubview(phoneLabel());
}

// Created on the first call and kept. The constructor and updateConstraints therefore get the same
// label, so constraints always apply to the view that was added.
ui::Label* BillConfirmCargoReceiverInfoView::cargoReceiverFixLabel() {
    if (!_cargoReceiverFixLabel) {
        _cargoReceiverFixLabel =
            makeFixLabel(OrdersStyle::kRowFontSize, OrdersStyle::orange(), QStringLiteral("收货人："));
    }
    return _cargoReceiverFixLabel;
}

// Starts empty and, with high hugging, sizes to the name set later. Only its leading edge is tied,
// to the end of the caption.
ui::Label* BillConfirmCargoReceiverInfoView::cargoReceiverLabel() {
    if (!_cargoReceiverLabel) {
        _cargoReceiverLabel = makeFixLabel(OrdersStyle::kRowFontSize, OrdersStyle::orange(), {});
    }
    return _cargoReceiverLabel;
}

ui::Label* BillConfirmCargoReceiverInfoView::phoneFixLabel() {
    if (!_phoneFixLabel) {
        _phoneFixLabel =
            makeFixLabel(OrdersStyle::kRowFontSize, OrdersStyle::orange(), QStringLiteral("电话："));
    }
    return _phoneFixLabel;
}

ui::Label* BillConfirmCargoReceiverInfoView::phoneLabel() {
    if (!_phoneLabel) {
        // Pinned at the trailing edge with its caption placed just before it, so the pair grows
        // leftward as the phone text gets longer.
        _phoneLabel = makeValueLabel(OrdersStyle::kRowFontSize, OrdersStyle::orange());
    }
    return _phoneLabel;
}

QSizeF BillConfirmCargoReceiverInfoView::intrinsicContentSize() const {
    return kBlockSize;
}

// Runs once per view, because each makeConstraints call adds constraints and a second run would
// install duplicates. The caption starts at x = 16 and the name follows it directly; the phone
// ends 16 short of the right edge, with its caption right before it. The base call stays after the
// setup on every call.
void BillConfirmCargoReceiverInfoView::updateConstraints() {
    if (!_didSetupConstraints) {
        placeAtLeading(cargoReceiverFixLabel(), this, kBlockInset);
        placeAfter(cargoReceiverLabel(), cargoReceiverFixLabel());
        placeAtTrailing(phoneLabel(), this, kBlockInset);
        placeBefore(phoneFixLabel(), phoneLabel());
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

BillConfirmCargoAddressInfoView::BillConfirmCargoAddressInfoView(const QRectF& frame)
    : ui::View(frame) {
    setBackgroundColor(OrdersStyle::white());
    addSubview(locationImageView());
    addSubview(addressFixLabel());
    addSubview(addressLabel());
    addSubview(arrowImageView());
}

ui::ImageView* BillConfirmCargoAddressInfoView::locationImageView() {
    if (!_locationImageView) {
        _locationImageView = makeImageView("LocationYellow");
    }
    return _locationImageView;
}

ui::Label* BillConfirmCargoAddressInfoView::addressFixLabel() {
    if (!_addressFixLabel) {
        _addressFixLabel =
            makeFixLabel(OrdersStyle::kRowFontSize, OrdersStyle::gray(), QStringLiteral("收货地址："));
    }
    return _addressFixLabel;
}

ui::Label* BillConfirmCargoAddressInfoView::addressLabel() {
    if (!_addressLabel) {
        _addressLabel = makeValueLabel(OrdersStyle::kRowFontSize, OrdersStyle::gray());
    }
    return _addressLabel;
}

ui::ImageView* BillConfirmCargoAddressInfoView::arrowImageView() {
    if (!_arrowImageView) {
        _arrowImageView = makeImageView("ArrowRight");
    }
    return _arrowImageView;
}

QSizeF BillConfirmCargoAddressInfoView::intrinsicContentSize() const {
    return kBlockSize;
}

// The chain runs left to right: a 10×16 mark 16 from the leading edge, the caption 4 after it, the
// address, and a 10×12 arrow 16 from the trailing edge. In a 320-wide line the address gets 320 −
// 16 − 10 − 4 − caption width − 10 − 16.
void BillConfirmCargoAddressInfoView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(locationImageView(), [this](ui::ConstraintMaker& make) {
            make.size.equalTo(kLocationSize);
            make.centerY.equalTo(this);
            make.leading.equalTo(this).offset(kBlockInset);
        });
        placeAfter(addressFixLabel(), locationImageView(), kLocationSpacing);
        placeAfter(addressLabel(), addressFixLabel());
        // A second makeConstraints on the same label adds its trailing edge on top of placeAfter's
        // centre and leading. Pinning both sides is what makes the low-hugging address stretch up
        // to the arrow.
        ui::makeConstraints(addressLabel(), [this](ui::ConstraintMaker& make) {
            make.trailing.equalTo(arrowImageView()->leading());
        });
        ui::makeConstraints(arrowImageView(), [this](ui::ConstraintMaker& make) {
            make.size.equalTo(kArrowSize);
            make.centerY.equalTo(this);
            make.trailing.equalTo(this).offset(-kBlockInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

BillConfirmTableHeaderView::BillConfirmTableHeaderView(const QRectF& frame)
    : ui::View(frame) {
    setBackgroundColor(OrdersStyle::white());
    addSubview(titleLabel());
    addSubview(arrowImageView());
}

ui::Label* BillConfirmTableHeaderView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = OrderLabels::make(OrdersStyle::kRowFontSize, OrdersStyle::gray());
    }
    return _titleLabel;
}

ui::ImageView* BillConfirmTableHeaderView::arrowImageView() {
    if (!_arrowImageView) {
        _arrowImageView = makeImageView("ArrowRight");
    }
    return _arrowImageView;
}

// The title sits 8 from the leading edge. The 10×12 arrow is tied to the title's trailing edge,
// not the view's, so it moves with the title's width.
void BillConfirmTableHeaderView::updateConstraints() {
    if (!_didSetupConstraints) {
        placeAtLeading(titleLabel(), this, kInset);
        ui::makeConstraints(arrowImageView(), [this](ui::ConstraintMaker& make) {
            make.size.equalTo(kArrowSize);
            make.centerY.equalTo(this);
            make.leading.equalTo(titleLabel()->trailing()).offset(kInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

BillConfirmTableContentView::BillConfirmTableContentView(const QRectF& frame)
    : ui::View(frame) {
    setBackgroundColor(OrdersStyle::white());
    addSubview(imageView());
    addSubview(contentLabel());
    addSubview(colorFixLabel());
    addSubview(colorLabel());
    addSubview(moneyLabel());
    addSubview(oldMoneyLabel());
    addSubview(quantityLabel());
}

ui::ImageView* BillConfirmTableContentView::imageView() {
    if (!_imageView) {
        _imageView = makeImageView("ShoppingImagePlaceholder");
    }
    return _imageView;
}

ui::Label* BillConfirmTableContentView::contentLabel() {
    if (!_contentLabel) {
        // Uses the two-line factory, so a long item name can wrap onto a second line above the
        // colour row.
        _contentLabel = OrderLabels::makeTwoLines(OrdersStyle::kRowFontSize, OrdersStyle::gray());
    }
    return _contentLabel;
}

ui::Label* BillConfirmTableContentView::colorFixLabel() {
    if (!_colorFixLabel) {
        _colorFixLabel =
            makeFixLabel(OrdersStyle::kSmallFontSize, OrdersStyle::lightGray(), QStringLiteral("颜色分类："));
    }
    return _colorFixLabel;
}

ui::Label* BillConfirmTableContentView::colorLabel() {
    if (!_colorLabel) {
        _colorLabel = makeValueLabel(OrdersStyle::kSmallFontSize, OrdersStyle::lightGray());
    }
    return _colorLabel;
}

ui::Label* BillConfirmTableContentView::moneyLabel() {
    if (!_moneyLabel) {
        // Starts empty in the larger price font; the struck-through old price and the quantity
        // align their bottoms to it.
        _moneyLabel = makeFixLabel(OrdersStyle::kPriceFontSize, OrdersStyle::orange(), {});
    }
    return _moneyLabel;
}

DeleteLineLabel* BillConfirmTableContentView::oldMoneyLabel() {
    if (!_oldMoneyLabel) {
        // The struck-through label for the old price, built at the row font size.
        _oldMoneyLabel = OrderLabels::makeOldPrice(OrdersStyle::kRowFontSize);
    }
    return _oldMoneyLabel;
}

ui::Label* BillConfirmTableContentView::quantityLabel() {
    if (!_quantityLabel) {
        _quantityLabel = OrderLabels::make(OrdersStyle::kRowFontSize, OrdersStyle::gray());
    }
    return _quantityLabel;
}

// In the cell's 100-tall item view, the 80×80 picture is centred vertically, so it spans y = 10 to
// 90, and starts at x = 8. The text column starts at 8 + 80 + 8 = 96 and ends 8 before the
// trailing edge.
void BillConfirmTableContentView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(imageView(), [this](ui::ConstraintMaker& make) {
            make.size.equalTo(QSizeF(kPictureSide, kPictureSide));
            make.centerY.equalTo(this);
            make.leading.equalTo(this).offset(kInset);
        });
        // This label sets the text column that the colour, price and quantity labels align to. Its
        // top matches the picture's top.
        ui::makeConstraints(contentLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(imageView()->top());
            make.leading.equalTo(imageView()->trailing()).offset(kInset);
            make.trailing.equalTo(this).offset(-kInset);
        });
        ui::makeConstraints(colorFixLabel(), [this](ui::ConstraintMaker& make) {
            // The colour caption sits 8 below however many lines the name label takes.
            make.top.equalTo(contentLabel()->bottom()).offset(kInset);
            make.leading.equalTo(contentLabel()->leading());
        });
        ui::makeConstraints(colorLabel(), [this](ui::ConstraintMaker& make) {
            // Aligning bottoms instead of centres keeps the caption and the value on one line,
            // since both use the same small font.
            make.bottom.equalTo(colorFixLabel()->bottom());
            make.leading.equalTo(colorFixLabel()->trailing());
        });
        ui::makeConstraints(moneyLabel(), [this](ui::ConstraintMaker& make) {
            // The price row sits on the picture's bottom edge (y = 90 in the cell), whatever
            // height the name and colour rows take.
            make.bottom.equalTo(imageView()->bottom());
            make.leading.equalTo(contentLabel()->leading());
        });
        ui::makeConstraints(oldMoneyLabel(), [this](ui::ConstraintMaker& make) {
            make.bottom.equalTo(moneyLabel()->bottom());
            make.leading.equalTo(moneyLabel()->trailing()).offset(kInset);
        });
        ui::makeConstraints(quantityLabel(), [this](ui::ConstraintMaker& make) {
            make.bottom.equalTo(moneyLabel()->bottom());
            // Right-aligned with the name label, so the quantity ends 8 from the trailing edge on
            // the price row.
            make.trailing.equalTo(contentLabel()->trailing());
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

BillConfirmTableSendWayView::BillConfirmTableSendWayView(const QRectF& frame)
    : ui::View(frame) {
    setBackgroundColor(OrdersStyle::white());
    addSubview(sendWayFixLabel());
    addSubview(sendWayLabel());
    addSubview(moneyLabel());
}

ui::Label* BillConfirmTableSendWayView::sendWayFixLabel() {
    if (!_sendWayFixLabel) {
        _sendWayFixLabel = OrderLabels::make(OrdersStyle::kSmallFontSize, OrdersStyle::gray());
        // The text is set directly and no hugging priority is set, unlike the labels made by
        // makeLabel.
        _sendWayFixLabel->setText(QStringLiteral("配送方式："));
    }
    return _sendWayFixLabel;
}

ui::Label* BillConfirmTableSendWayView::sendWayLabel() {
    if (!_sendWayLabel) {
        _sendWayLabel = OrderLabels::make(OrdersStyle::kSmallFontSize, OrdersStyle::gray());
        _sendWayLabel->setText(QStringLiteral("快递："));
    }
    return _sendWayLabel;
}

ui::Label* BillConfirmTableSendWayView::moneyLabel() {
    if (!_moneyLabel) {
        _moneyLabel = OrderLabels::make(OrdersStyle::kSmallFontSize, OrdersStyle::orange());
    }
    return _moneyLabel;
}

// The caption sits 8 from the leading edge and the charge 8 from the trailing edge. The delivery
// name is placed directly before the charge, so both shift left as the charge grows.
void BillConfirmTableSendWayView::updateConstraints() {
    if (!_didSetupConstraints) {
        placeAtLeading(sendWayFixLabel(), this, kInset);
        placeAtTrailing(moneyLabel(), this, kInset);
        placeBefore(sendWayLabel(), moneyLabel());
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

BillConfirmTableMessageView::BillConfirmTableMessageView(const QRectF& frame)
    : ui::View(frame) {
    setBackgroundColor(OrdersStyle::white());
    addSubview(messageFixLabel());
    addSubview(messageLabel());
}

ui::Label* BillConfirmTableMessageView::messageFixLabel() {
    if (!_messageFixLabel) {
        _messageFixLabel =
            makeFixLabel(OrdersStyle::kRowFontSize, OrdersStyle::orange(), QStringLiteral("给卖家留言："));
    }
    return _messageFixLabel;
}

ui::Label* BillConfirmTableMessageView::messageLabel() {
    if (!_messageLabel) {
        _messageLabel = makeValueLabel(OrdersStyle::kRowFontSize, OrdersStyle::orange());
    }
    return _messageLabel;
}

void BillConfirmTableMessageView::updateConstraints() {
    if (!_didSetupConstraints) {
        placeAtLeading(messageFixLabel(), this, kInset);
        placeAfter(messageLabel(), messageFixLabel());
        // The trailing edge is added separately to placeAfter's constraints. Pinned at both ends,
        // the low-hugging message takes the rest of the line.
        ui::makeConstraints(messageLabel(), [this](ui::ConstraintMaker& make) {
            make.trailing.equalTo(this).offset(-kInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

BillConfirmTableSummaryView::BillConfirmTableSummaryView(const QRectF& frame)
    : ui::View(frame) {
    setBackgroundColor(OrdersStyle::white());
    addSubview(totalLabel());
    addSubview(totalFixPriceLabel());
    addSubview(totalPriceLabel());
}

ui::Label* BillConfirmTableSummaryView::totalLabel() {
    if (!_totalLabel) {
        _totalLabel = OrderLabels::make(OrdersStyle::kSmallFontSize, OrdersStyle::gray());
    }
    return _totalLabel;
}

ui::Label* BillConfirmTableSummaryView::totalFixPriceLabel() {
    if (!_totalFixPriceLabel) {
        _totalFixPriceLabel = OrderLabels::make(OrdersStyle::kSmallFontSize, OrdersStyle::gray());
        _totalFixPriceLabel->setText(QStringLiteral("合计："));
    }
    return _totalFixPriceLabel;
}

ui::Label* BillConfirmTableSummaryView::totalPriceLabel() {
    if (!_totalPriceLabel) {
        _totalPriceLabel = OrderLabels::make(OrdersStyle::kSmallFontSize, OrdersStyle::orange());
    }
    return _totalPriceLabel;
}

// Built right to left: the total sits 8 from the trailing edge, its caption touches it, and the
// count sits 16 before the caption. Each label's position depends on the width of the one to its
// right.
void BillConfirmTableSummaryView::updateConstraints() {
    if (!_didSetupConstraints) {
        placeAtTrailing(totalPriceLabel(), this, kInset);
        placeBefore(totalFixPriceLabel(), totalPriceLabel());
        placeBefore(totalLabel(), totalFixPriceLabel(), kCountSpacing);
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

BillConfirmTableViewCell::BillConfirmTableViewCell(ui::TableViewCellStyle style,
                                                   const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    // The cell and its content view take the page background, while each child view sets itself
    // white. The 1-point gaps between the children therefore show the page background as thin
    // divider lines.
    setBackgroundColor(OrdersStyle::pageBackground());
    contentView()->setBackgroundColor(OrdersStyle::pageBackground());
    contentView()->addSubview(tableContentView());
    contentView()->addSubview(tableSendWayView());
    contentView()->addSubview(tableMessageView());
    contentView()->addSubview(tableSummaryView());
}

BillConfirmTableContentView* BillConfirmTableViewCell::tableContentView() {
    if (!_tableContentView) {
        _tableContentView = makeLine<BillConfirmTableContentView>();
    }
    return _tableContentView;
}

BillConfirmTableSendWayView* BillConfirmTableViewCell::tableSendWayView() {
    if (!_tableSendWayView) {
        _tableSendWayView = makeLine<BillConfirmTableSendWayView>();
    }
    return _tableSendWayView;
}

BillConfirmTableMessageView* BillConfirmTableViewCell::tableMessageView() {
    if (!_tableMessageView) {
        _tableMessageView = makeLine<BillConfirmTableMessageView>();
    }
    return _tableMessageView;
}

BillConfirmTableSummaryView* BillConfirmTableViewCell::tableSummaryView() {
    if (!_tableSummaryView) {
        _tableSummaryView = makeLine<BillConfirmTableSummaryView>();
    }
    return _tableSummaryView;
}

// The item view is pinned to the content view's top, leading and trailing edges, at height 100.
// Each following line starts 1 below the previous one and is 30 tall, so the tops fall at 101, 132
// and 163 and the stack ends at 100 + 3 × (1 + 30) = 193.
void BillConfirmTableViewCell::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::View* content = contentView();
        ui::makeConstraints(tableContentView(), [content](ui::ConstraintMaker& make) {
            make.top.equalTo(content);
            make.leading.equalTo(content);
            make.trailing.equalTo(content);
            make.height.equalTo(kItemHeight);
        });
        ui::View* previous = tableContentView();
        // The casts give the three different view types one element type, so they fit in a single
        // initializer list.
        for (ui::View* line :
             {static_cast<ui::View*>(tableSendWayView()), static_cast<ui::View*>(tableMessageView()),
              static_cast<ui::View*>(tableSummaryView())}) {
            // previous is captured by value before it is reassigned, so each line's top is tied to
            // the view just above it.
            ui::makeConstraints(line, [content, previous](ui::ConstraintMaker& make) {
                make.top.equalTo(previous->bottom()).offset(kLineSpacing);
                make.leading.equalTo(content);
                make.trailing.equalTo(content);
                make.height.equalTo(kLineHeight);
            });
            previous = line;
        }
        _didSetupConstraints = true;
    }
    ui::TableViewCell::updateConstraints();
}

BillConfirmSummaryTableViewCell::BillConfirmSummaryTableViewCell(ui::TableViewCellStyle style,
                                                                 const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    // Only the content view gets a white background here; the cell itself keeps its default.
    contentView()->setBackgroundColor(OrdersStyle::white());
    contentView()->addSubview(totalPriceFixLabel());
    contentView()->addSubview(totalPriceLabel());
    contentView()->addSubview(confirmButtonView());
}

ui::Label* BillConfirmSummaryTableViewCell::totalPriceFixLabel() {
    if (!_totalPriceFixLabel) {
        _totalPriceFixLabel = OrderLabels::make(OrdersStyle::kPriceFontSize, OrdersStyle::orange());
        _totalPriceFixLabel->setText(QStringLiteral("合计："));
    }
    return _totalPriceFixLabel;
}

ui::Label* BillConfirmSummaryTableViewCell::totalPriceLabel() {
    if (!_totalPriceLabel) {
        _totalPriceLabel = OrderLabels::make(OrdersStyle::kPriceFontSize, OrdersStyle::orange());
    }
    return _totalPriceLabel;
}

OrangeButtonView* BillConfirmSummaryTableViewCell::confirmButtonView() {
    if (!_confirmButtonView) {
        _confirmButtonView = new OrangeButtonView();
        // The title is set on the inner button for the normal state only.
        _confirmButtonView->orangeButton()->setTitleForState(QStringLiteral("确认"), ui::ControlStateNormal);
        _confirmButtonView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _confirmButtonView;
}

void BillConfirmSummaryTableViewCell::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::View* content = contentView();
        // The button is 60 wide, centred vertically, and 8 from the trailing edge; no height is
        // set here. The grand total ends 16 before the button, and its caption touches the total.
        ui::makeConstraints(confirmButtonView(), [content](ui::ConstraintMaker& make) {
            make.width.equalTo(kConfirmButtonWidth);
            make.centerY.equalTo(content);
            make.trailing.equalTo(content).offset(-kInset);
        });
        placeBefore(totalPriceLabel(), confirmButtonView(), kConfirmSpacing);
        placeBefore(totalPriceFixLabel(), totalPriceLabel());
        _didSetupConstraints = true;
    }
    ui::TableViewCell::updateConstraints();
}

/*
 * Builds the views of the order list: a product row's content view, the table cell that wraps it,
 * and an order's section header and footer. Each constructor calls its lazy getters, which create
 * each subview once and keep it in a member, and adds the results as subviews. Later getter calls
 * return those same objects, so callers fill a view by getting its parts. Layout is made in
 * updateConstraints, guarded by a flag so the constraints are added on the first pass only, while
 * the base class's updateConstraints runs on every pass.
 */
#include "orders/whole_bill_views.h"

#include "orders/order_labels.h"
#include "orders/orders_style.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/delete_line_label.h"

namespace {

// Gap between a view's edges and its content, and between the picture and the text beside it.
constexpr double kInset = 8;
constexpr double kPictureSide = 80;
// Below the required priority, so the layout engine may break the picture's size and insets rather
// than other constraints when not all of them can hold.
constexpr double kPicturePriority = 999;
constexpr double kStateSpacing = 4;
constexpr double kArrowSpacing = 4;
const QSizeF kArrowSize{6, 8};
// Top and bottom gap around the footer's caption; the footer's height comes from it.
constexpr double kFooterInset = 4;

} // namespace

WholeBillTableContentView::WholeBillTableContentView(const QRectF& frame)
    : ui::View(frame) {
    setBackgroundColor(OrdersStyle::white());
    addSubview(photoImageView());
    addSubview(billContentLabel());
    addSubview(moneyLabel());
    addSubview(oldMoneyLabel());
    addSubview(billQuantityLabel());
    addSubview(fetchStateLabel());
}

ui::ImageView* WholeBillTableContentView::photoImageView() {
    if (!_photoImageView) {
        // Starts with the placeholder image and is placed by constraints only, so its autoresizing
        // mask is not turned into constraints.
        _photoImageView = new ui::ImageView(ui::imageNamed(QStringLiteral("ShoppingImagePlaceholder")));
        _photoImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _photoImageView;
}

ui::Label* WholeBillTableContentView::billContentLabel() {
    if (!_billContentLabel) {
        _billContentLabel = OrderLabels::makeTwoLines(OrdersStyle::kRowFontSize, OrdersStyle::gray());
    }
    return _billContentLabel;
}

ui::Label* WholeBillTableContentView::moneyLabel() {
    if (!_moneyLabel) {
        _moneyLabel = OrderLabels::make(OrdersStyle::kPriceFontSize, OrdersStyle::orange());
    }
    return _moneyLabel;
}

DeleteLineLabel* WholeBillTableContentView::oldMoneyLabel() {
    if (!_oldMoneyLabel) {
        _oldMoneyLabel = OrderLabels::makeOldPrice(OrdersStyle::kListOldPriceFontSize);
    }
    return _oldMoneyLabel;
}

ui::Label* WholeBillTableContentView::billQuantityLabel() {
    if (!_billQuantityLabel) {
        _billQuantityLabel = OrderLabels::make(OrdersStyle::kPriceFontSize, OrdersStyle::gray());
    }
    return _billQuantityLabel;
}

ui::Label* WholeBillTableContentView::fetchStateLabel() {
    if (!_fetchStateLabel) {
        _fetchStateLabel = OrderLabels::make(OrdersStyle::kRowFontSize, OrdersStyle::gray());
    }
    return _fetchStateLabel;
}

// The picture is a square whose width follows its height of 80. The text starts beside it and runs
// to the view's trailing inset. The price sits on the picture's bottom, the old price beside it,
// and the quantity shares that bottom at the text's trailing edge. The state label hangs 4 below
// the quantity and 8 above the view's bottom, so this chain sets the view's height: with a state
// label 20 high, 8 + 80 + 4 + 20 + 8 = 120.
void WholeBillTableContentView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(photoImageView(), [this](ui::ConstraintMaker& make) {
            make.height.equalTo(kPictureSide).priority(kPicturePriority);
            make.width.equalTo(photoImageView()->heightAnchor());
            make.leading.equalTo(this).offset(kInset).priority(kPicturePriority);
            make.top.equalTo(this).offset(kInset).priority(kPicturePriority);
        });
        ui::makeConstraints(billContentLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(photoImageView()->top());
            make.leading.equalTo(photoImageView()->trailing()).offset(kInset);
            make.trailing.equalTo(this).offset(-kInset);
        });
        ui::makeConstraints(moneyLabel(), [this](ui::ConstraintMaker& make) {
            make.bottom.equalTo(photoImageView()->bottom());
            make.leading.equalTo(billContentLabel()->leading());
        });
        ui::makeConstraints(oldMoneyLabel(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(moneyLabel()->trailing()).offset(kInset);
            make.bottom.equalTo(moneyLabel()->bottom());
        });
        ui::makeConstraints(billQuantityLabel(), [this](ui::ConstraintMaker& make) {
            make.trailing.equalTo(billContentLabel()->trailing());
            make.bottom.equalTo(oldMoneyLabel()->bottom());
        });
        ui::makeConstraints(fetchStateLabel(), [this](ui::ConstraintMaker& make) {
            make.trailing.equalTo(billQuantityLabel()->trailing());
            make.top.equalTo(billQuantityLabel()->bottom()).offset(kStateSpacing);
            make.bottom.equalTo(this).offset(-kInset);
        });
        // Set only after all six calls, so a later pass does not add the same constraints a second
        // time.
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

WholeBillTableViewCell::WholeBillTableViewCell(ui::TableViewCellStyle style, const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    // The cell's own content view takes the cell background; the white product view added next is
    // pinned to all its edges.
    contentView()->setBackgroundColor(OrdersStyle::cellBackground());
    contentView()->addSubview(wholeBillTableContentView());
}

WholeBillTableContentView* WholeBillTableViewCell::wholeBillTableContentView() {
    if (!_wholeBillTableContentView) {
        _wholeBillTableContentView = new WholeBillTableContentView();
        _wholeBillTableContentView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _wholeBillTableContentView;
}

void WholeBillTableViewCell::updateConstraints() {
    if (!_didSetupConstraints) {
        // Pinned to all four edges of the content view, so the product view takes the cell's whole
        // size.
        ui::makeConstraints(wholeBillTableContentView(),
                            [this](ui::ConstraintMaker& make) { make.edges.equalTo(contentView()); });
        _didSetupConstraints = true;
    }
    ui::TableViewCell::updateConstraints();
}

WholeBillTableViewHeaderView::WholeBillTableViewHeaderView(const QRectF& frame)
    : ui::Control(frame) {
    setBackgroundColor(OrdersStyle::listHeaderBackground());
    addSubview(nameLabel());
    addSubview(stateLabel());
    addSubview(arrowImageView());
}

ui::Label* WholeBillTableViewHeaderView::nameLabel() {
    if (!_nameLabel) {
        _nameLabel = OrderLabels::make(OrdersStyle::kRowFontSize, OrdersStyle::gray());
    }
    return _nameLabel;
}

ui::Label* WholeBillTableViewHeaderView::stateLabel() {
    if (!_stateLabel) {
        _stateLabel = OrderLabels::make(OrdersStyle::kRowFontSize, OrdersStyle::orange());
    }
    return _stateLabel;
}

ui::ImageView* WholeBillTableViewHeaderView::arrowImageView() {
    if (!_arrowImageView) {
        _arrowImageView = new ui::ImageView(ui::imageNamed(QStringLiteral("ArrowRight")));
        _arrowImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _arrowImageView;
}

// The name is left-aligned and the arrow follows 4 after the name's text, so it moves with the
// name's width; the state is right-aligned. All three are centred vertically, and the header's
// height is not set here.
void WholeBillTableViewHeaderView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(nameLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.leading.equalTo(this).offset(kInset);
        });
        ui::makeConstraints(arrowImageView(), [this](ui::ConstraintMaker& make) {
            make.size.equalTo(kArrowSize);
            make.centerY.equalTo(this);
            make.leading.equalTo(nameLabel()->trailing()).offset(kArrowSpacing);
        });
        ui::makeConstraints(stateLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.trailing.equalTo(this).offset(-kInset);
        });
        _didSetupConstraints = true;
    }
    ui::Control::updateConstraints();
}

WholeBillTableViewFooterView::WholeBillTableViewFooterView(const QRectF& frame)
    : ui::Control(frame) {
    setBackgroundColor(OrdersStyle::white());
    addSubview(totalMoneyFixLabel());
    addSubview(totalMoneyLabel());
}

ui::Label* WholeBillTableViewFooterView::totalMoneyFixLabel() {
    if (!_totalMoneyFixLabel) {
        _totalMoneyFixLabel = OrderLabels::make(OrdersStyle::kRowFontSize, OrdersStyle::orange());
        // The fixed caption; the amount goes in the label beside it.
        _totalMoneyFixLabel->setText(QStringLiteral("合计："));
        // High horizontal hugging keeps each footer label as wide as its text.
        _totalMoneyFixLabel->setContentHuggingPriorityForAxis(ui::kLayoutPriorityDefaultHigh,
                                                              ui::Axis::Horizontal);
    }
    return _totalMoneyFixLabel;
}

ui::Label* WholeBillTableViewFooterView::totalMoneyLabel() {
    if (!_totalMoneyLabel) {
        _totalMoneyLabel = OrderLabels::make(OrdersStyle::kRowFontSize, OrdersStyle::orange());
        _totalMoneyLabel->setContentHuggingPriorityForAxis(ui::kLayoutPriorityDefaultHigh,
                                                           ui::Axis::Horizontal);
    }
    return _totalMoneyLabel;
}

// The total is pinned to the trailing inset and the caption ends where the total begins, so both
// grow leftward from the right edge. The caption's top and bottom insets of 4 set the footer's
// height: a caption 17 high gives 4 + 17 + 4 = 25.
void WholeBillTableViewFooterView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(totalMoneyFixLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.top.equalTo(this).offset(kFooterInset);
            make.bottom.equalTo(this).offset(-kFooterInset);
            make.trailing.equalTo(totalMoneyLabel()->leading());
        });
        ui::makeConstraints(totalMoneyLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(totalMoneyFixLabel());
            make.trailing.equalTo(this).offset(-kInset);
        });
        _didSetupConstraints = true;
    }
    ui::Control::updateConstraints();
}

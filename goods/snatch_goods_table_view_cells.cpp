/*
 * Builds the product cells of the goods lists. A shared base cell creates the picture, title,
 * price and struck-through old price on first use and pins them in its first constraint pass. Two
 * subclasses, one for running and one for upcoming snatches, add their own count or start-time
 * labels and an orange button. They fill those labels from the product map through
 * fillDetailsWithProduct and add their own layout through installDetailConstraints, and the base
 * calls both hooks. A tap on the orange button reaches the subclass's handleOrangeButton, which
 * passes the cell to its delegate.
 */
#include "goods/snatch_goods_table_view_cells.h"

#include "goods/goods_style.h"
#include "platform/foundation/date_format.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/lists/image_loading.h"
#include "widgets/money_text.h"

#include <QUrl>

namespace {

constexpr double kInset = 8;
constexpr double kPriceBelowCentre = 8;
constexpr double kCountGap = 12;
constexpr QSizeF kSnatchButtonSize{60, 20};
constexpr QSizeF kCalendarButtonSize{100, 20};
constexpr int kTitleLines = 2;
constexpr double kTitleFontSize = 14;
constexpr double kPriceFontSize = 16;
constexpr double kOldPriceFontSize = 12;
constexpr double kStartFontSize = 12;
constexpr double kCountFontSize = 10;
constexpr double kButtonFontSize = 10;

constexpr auto kPlaceholderImage = "GiftImage";
constexpr auto kSnatchTitle = "马上抢";
constexpr auto kCalendarTitle = "添加到关注日历";
constexpr auto kAlreadyGrant = "已抢";
constexpr auto kGrant = "共";
constexpr auto kSnatchTime = "开抢";
constexpr auto kGrantOut = "共发放";
constexpr auto kRedNormalBackground = "OrangeButtonRedNormalBG";
constexpr auto kRedSelectedBackground = "OrangeButtonRedSelectedBG";

// Reads one product field as text, with the key given as a Latin-1 C string.
QString value(const QVariantMap& product, const char* key) {
    return foundation::textOf(product.value(QLatin1String(key)));
}

} // namespace

// MARK: - Shared part

SnatchGoodsProductTableViewCell::SnatchGoodsProductTableViewCell(ui::TableViewCellStyle style,
                                                                 const QString& reuseIdentifier,
                                                                 const QString& buttonTitle)
    : ui::TableViewCell(style, reuseIdentifier)
    , _buttonTitle(buttonTitle) {
    // The base adds only the four shared views; each subclass adds the orange button itself once
    // its own setup is done.
    for (ui::View* view : {static_cast<ui::View*>(cellImageView()), static_cast<ui::View*>(titleLabel()),
                           static_cast<ui::View*>(priceLabel()), static_cast<ui::View*>(oldPriceLabel())}) {
        contentView()->addSubview(view);
    }
}

ui::ImageView* SnatchGoodsProductTableViewCell::cellImageView() {
    // Each view getter creates its view on first call and returns the same one afterwards, so
    // calling it from the constructor and from layout code is consistent.
    if (!_cellImageView) {
        _cellImageView = new ui::ImageView;
        _cellImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _cellImageView;
}

ui::Label* SnatchGoodsProductTableViewCell::titleLabel() {
    if (!_titleLabel) {
        // Passing false skips the high hugging priority; the title is pinned on both sides and may
        // stretch between the picture and the trailing edge.
        _titleLabel = makeLabel(kTitleFontSize, GoodsStyle::black(), {}, false);
        _titleLabel->setNumberOfLines(kTitleLines);
        _titleLabel->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    }
    return _titleLabel;
}

ui::Label* SnatchGoodsProductTableViewCell::priceLabel() {
    if (!_priceLabel) {
        _priceLabel = makeLabel(kPriceFontSize, GoodsStyle::orange());
    }
    return _priceLabel;
}

DeleteLineLabel* SnatchGoodsProductTableViewCell::oldPriceLabel() {
    if (!_oldPriceLabel) {
        _oldPriceLabel = new DeleteLineLabel;
        _oldPriceLabel->setFont(GoodsStyle::font(kOldPriceFontSize));
        _oldPriceLabel->setTextColor(GoodsStyle::gray());
        // The old price is drawn with a line through it, and its high horizontal hugging keeps it
        // at its text width next to the price.
        _oldPriceLabel->setIsWithDeleteLine(true);
        _oldPriceLabel->setContentHuggingPriorityForAxis(ui::kLayoutPriorityDefaultHigh,
                                                         ui::Axis::Horizontal);
        _oldPriceLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _oldPriceLabel;
}

OrangeButtonView* SnatchGoodsProductTableViewCell::orangeButton() {
    if (!_orangeButton) {
        _orangeButton = new OrangeButtonView;
        _orangeButton->setTranslatesAutoresizingMaskIntoConstraints(false);
        ui::Button* button = _orangeButton->orangeButton();
        // Uses _buttonTitle, which the base constructor's initializer list sets before any
        // subclass body can call this getter.
        button->setTitleForState(_buttonTitle, ui::ControlStateNormal);
        button->titleLabel()->setFont(GoodsStyle::font(kButtonFontSize));
        // The lambda captures this, so the tap reaches this cell's handleOrangeButton override.
        button->addActionForControlEvents([this] { handleOrangeButton(); }, ui::ControlEventTouchUpInside);
    }
    return _orangeButton;
}

ui::Label* SnatchGoodsProductTableViewCell::makeLabel(double fontSize, const QColor& color,
                                                      const QString& text, bool hugs) {
    auto* label = new ui::Label;
    label->setFont(GoodsStyle::font(fontSize));
    label->setTextColor(color);
    label->setText(text);
    // Only hugging labels get the high horizontal priority; value labels that should stretch pass
    // false.
    if (hugs) {
        label->setContentHuggingPriorityForAxis(ui::kLayoutPriorityDefaultHigh, ui::Axis::Horizontal);
    }
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}

QString SnatchGoodsProductTableViewCell::priceText(const QVariant& price) {
    // Puts the yuan amount after a ￥ sign; old and new prices are both formatted this way.
    return MoneyText::inFormat("￥%1", MoneyText::yuanDigits(price));
}

QString SnatchGoodsProductTableViewCell::countText(const QVariant& count) {
    // Adds the 份 unit after the count; both subclasses use it for their count labels.
    return MoneyText::inFormat("%1份", MoneyText::count(count));
}

void SnatchGoodsProductTableViewCell::fillWithProduct(const QVariantMap& product) {
    ui::setImageWithURLPlaceholderImage(cellImageView(), QUrl(value(product, "index_pic_url")),
                                        ui::imageNamed(QLatin1String(kPlaceholderImage)));
    titleLabel()->setText(value(product, "name"));
    oldPriceLabel()->setText(priceText(product.value(QStringLiteral("old_price"))));
    priceLabel()->setText(priceText(product.value(QStringLiteral("price"))));
    // The subclass fills its own labels here, after the shared fields are set.
    fillDetailsWithProduct(product);
    // Marking and then flushing forces the constraint pass now, so a freshly made cell has its
    // constraints installed before it is shown.
    setNeedsUpdateConstraints();
    updateConstraintsIfNeeded();
}

void SnatchGoodsProductTableViewCell::updateConstraints() {
    // One-time setup. The picture is inset 8 on top, leading and bottom and kept square, so a
    // 100-tall cell gets an 84×84 picture.
    if (!_didSetupConstraints) {
        ui::View* content = contentView();
        ui::makeConstraints(cellImageView(), [this, content](ui::ConstraintMaker& make) {
            make.top.equalTo(content).offset(kInset);
            make.leading.equalTo(content).offset(kInset);
            make.bottom.equalTo(content).offset(-kInset);
            make.width.equalTo(cellImageView()->heightAnchor());
        });
        ui::makeConstraints(titleLabel(), [this, content](ui::ConstraintMaker& make) {
            make.top.equalTo(cellImageView()->top());
            make.leading.equalTo(cellImageView()->trailing()).offset(kInset);
            make.trailing.equalTo(content).offset(-kInset);
        });
        ui::makeConstraints(priceLabel(), [this, content](ui::ConstraintMaker& make) {
            // The price sits 8 below the cell's vertical centre, e.g. at y 58 in a 100-tall cell.
            make.centerY.equalTo(content->centerY()).offset(kPriceBelowCentre);
            make.leading.equalTo(titleLabel()->leading());
        });
        ui::makeConstraints(oldPriceLabel(), [this](ui::ConstraintMaker& make) {
            make.bottom.equalTo(priceLabel()->bottom());
            make.leading.equalTo(priceLabel()->trailing()).offset(kInset);
        });
        // The subclass adds its constraints in the same one-time pass, after the shared views they
        // refer to are pinned.
        installDetailConstraints();
        _didSetupConstraints = true;
    }
    ui::TableViewCell::updateConstraints();
}

// MARK: - Running

SnatchGoodsRunningTableViewCell::SnatchGoodsRunningTableViewCell(ui::TableViewCellStyle style,
                                                                 const QString& reuseIdentifier)
    : SnatchGoodsProductTableViewCell(style, reuseIdentifier, QString::fromUtf8(kSnatchTitle))
    , _alreadyGrantFixLabel(makeLabel(kCountFontSize, GoodsStyle::gray(), QString::fromUtf8(kAlreadyGrant)))
    , _alreadyGrantLabel(makeLabel(kCountFontSize, GoodsStyle::gray(), {}, false))
    , _grantFixLabel(makeLabel(kCountFontSize, GoodsStyle::gray(), QString::fromUtf8(kGrant)))
    , _grantLabel(makeLabel(kCountFontSize, GoodsStyle::gray(), {}, false)) {
    // The prefix labels 已抢 and 共 keep fixed text, and their value labels are filled per product.
    for (ui::Label* label : {_alreadyGrantFixLabel, _alreadyGrantLabel, _grantFixLabel, _grantLabel}) {
        contentView()->addSubview(label);
    }
    ui::Button* button = orangeButton()->orangeButton();
    // Only the running cell gets the red normal and highlighted backgrounds; the upcoming cell
    // keeps the button's default look.
    button->setBackgroundImageForState(ui::imageNamed(QLatin1String(kRedNormalBackground)),
                                       ui::ControlStateNormal);
    button->setBackgroundImageForState(ui::imageNamed(QLatin1String(kRedSelectedBackground)),
                                       ui::ControlStateHighlighted);
    contentView()->addSubview(orangeButton());
}

void SnatchGoodsRunningTableViewCell::fillDetailsWithProduct(const QVariantMap& product) {
    // Sold count from sale_count and total from total_count, both through countText.
    _alreadyGrantLabel->setText(countText(product.value(QStringLiteral("sale_count"))));
    _grantLabel->setText(countText(product.value(QStringLiteral("total_count"))));
}

void SnatchGoodsRunningTableViewCell::installDetailConstraints() {
    // The 60×20 snatch button is centred on the price row and right-aligned with the title.
    ui::makeConstraints(orangeButton(), [this](ui::ConstraintMaker& make) {
        make.centerY.equalTo(priceLabel()->centerY());
        make.trailing.equalTo(titleLabel()->trailing());
        make.size.equalTo(kSnatchButtonSize);
    });
    // The count row sits on the picture's bottom edge: 已抢 and its value, a 12 gap, then 共 and its
    // value.
    ui::makeConstraints(_alreadyGrantFixLabel, [this](ui::ConstraintMaker& make) {
        make.bottom.equalTo(cellImageView()->bottom());
        make.leading.equalTo(titleLabel()->leading());
    });
    ui::makeConstraints(_alreadyGrantLabel, [this](ui::ConstraintMaker& make) {
        make.bottom.equalTo(_alreadyGrantFixLabel->bottom());
        make.leading.equalTo(_alreadyGrantFixLabel->trailing());
    });
    ui::makeConstraints(_grantFixLabel, [this](ui::ConstraintMaker& make) {
        make.bottom.equalTo(_alreadyGrantLabel->bottom());
        make.leading.equalTo(_alreadyGrantLabel->trailing()).offset(kCountGap);
    });
    ui::makeConstraints(_grantLabel, [this](ui::ConstraintMaker& make) {
        make.bottom.equalTo(_grantFixLabel->bottom());
        make.leading.equalTo(_grantFixLabel->trailing());
    });
}

void SnatchGoodsRunningTableViewCell::handleOrangeButton() {
    // When _delegate.get() yields null, the tap is dropped.
    if (SnatchGoodsRunningTableViewCellDelegate* delegate = _delegate.get()) {
        delegate->didSelectSnatchWithCell(this);
    }
}

// MARK: - Upcoming

SnatchGoodsTableViewCell::SnatchGoodsTableViewCell(ui::TableViewCellStyle style,
                                                   const QString& reuseIdentifier)
    : SnatchGoodsProductTableViewCell(style, reuseIdentifier, QString::fromUtf8(kCalendarTitle))
    , _snatchTimeFixLabel(makeLabel(kStartFontSize, GoodsStyle::red(), QString::fromUtf8(kSnatchTime)))
    , _snatchTimeLabel(makeLabel(kStartFontSize, GoodsStyle::red(), {}, false))
    , _grantFixLabel(makeLabel(kCountFontSize, GoodsStyle::gray(), QString::fromUtf8(kGrantOut)))
    , _grantLabel(makeLabel(kCountFontSize, GoodsStyle::gray())) {
    for (ui::Label* label : {_snatchTimeFixLabel, _snatchTimeLabel, _grantFixLabel, _grantLabel}) {
        contentView()->addSubview(label);
    }
    contentView()->addSubview(orangeButton());
}

void SnatchGoodsTableViewCell::fillDetailsWithProduct(const QVariantMap& product) {
    // rush_time is read as whole seconds since 1970 and formatted with kStartTimeFormat for the
    // start label.
    const auto start = foundation::DateFormatter::dateWithTimeIntervalSince1970(
        double(foundation::integerValue(product.value(QStringLiteral("rush_time")))));
    _snatchTimeLabel->setText(
        foundation::DateFormatter(QLatin1String(kStartTimeFormat)).stringFromDate(start));
    _grantLabel->setText(countText(product.value(QStringLiteral("total_count"))));
}

void SnatchGoodsTableViewCell::installDetailConstraints() {
    ui::View* content = contentView();
    // The prefix label gets only a vertical rule; its horizontal place comes from the value label,
    // which is pinned 8 from the trailing edge, so the pair is right-aligned on the old price's
    // row.
    ui::makeConstraints(_snatchTimeFixLabel, [this](ui::ConstraintMaker& make) {
        make.bottom.equalTo(oldPriceLabel()->bottom());
    });
    ui::makeConstraints(_snatchTimeLabel, [this, content](ui::ConstraintMaker& make) {
        make.bottom.equalTo(_snatchTimeFixLabel->bottom());
        make.leading.equalTo(_snatchTimeFixLabel->trailing());
        make.trailing.equalTo(content).offset(-kInset);
    });
    // 共发放 and the total sit on the picture's bottom edge, starting under the title.
    ui::makeConstraints(_grantFixLabel, [this](ui::ConstraintMaker& make) {
        make.bottom.equalTo(cellImageView()->bottom());
        make.leading.equalTo(titleLabel()->leading());
    });
    ui::makeConstraints(_grantLabel, [this](ui::ConstraintMaker& make) {
        make.bottom.equalTo(_grantFixLabel->bottom());
        make.leading.equalTo(_grantFixLabel->trailing());
    });
    // The 100×20 calendar button sits on the total's row, right-aligned with the start time.
    ui::makeConstraints(orangeButton(), [this](ui::ConstraintMaker& make) {
        make.bottom.equalTo(_grantLabel->bottom());
        make.trailing.equalTo(_snatchTimeLabel->trailing());
        make.size.equalTo(kCalendarButtonSize);
    });
}

void SnatchGoodsTableViewCell::handleOrangeButton() {
    // Same rule as the running cell: with no delegate the tap does nothing.
    if (SnatchGoodsTableViewCellDelegate* delegate = _delegate.get()) {
        delegate->didSelectAddToCalendarWithCell(this);
    }
}

/*
 * Builds the fixed blocks of the goods detail page. There is a name and sale-title block, and a
 * price block with a struck-through former price and a snatch button. There is also a
 * badge-and-count block and two kinds of section bar. Each constructor calls its getters, so every
 * subview exists from construction on. Each updateConstraints installs constraints behind a
 * one-time flag before calling the base class. The two bar classes share one helper that makes the
 * title label and one that pins it, so their titles look and sit alike.
 */
#include "goods/snatch_detail_blocks.h"

#include "goods/block_label.h"
#include "goods/goods_style.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/app_delegate_services.h"

namespace {

// This is the common margin between a block's edge and its contents, and between neighbours in a
// block.
constexpr double kInset = 8;
// Bar titles sit further in than the other blocks' contents.
constexpr double kBarInset = 12;
constexpr double kHigh = ui::kLayoutPriorityDefaultHigh;

constexpr double kNameFontSize = 16;
constexpr double kTextFontSize = 14;
constexpr double kMoneyFontSize = 18;

constexpr auto kInitialSnatchTitle = "16:00开抢";
// The snatch button is at least 80 points wide and 30 high, with 4 points of inset above and below
// the title and 8 at each side.
constexpr double kSnatchButtonMinWidth = 80;
constexpr double kSnatchButtonHeight = 30;
constexpr ui::EdgeInsets kSnatchButtonInsets{4, 8, 4, 8};

// There are 16 points between the two badges and 4 between the count labels.
constexpr double kGuaranteeSpacing = 16;
constexpr double kCountSpacing = 4;

constexpr QSizeF kLocationButtonSize{10, 16};

} // namespace

SnatchDetailProfileView::SnatchDetailProfileView() {
    setBackgroundColor(GoodsStyle::white());
    addSubview(nameLabel());
    addSubview(saleTitleLabel());
}

ui::Label* SnatchDetailProfileView::nameLabel() {
    if (!_nameLabel) {
        _nameLabel = makeBlockLabel(GoodsStyle::font(kNameFontSize), GoodsStyle::gray());
    }
    return _nameLabel;
}

ui::Label* SnatchDetailProfileView::saleTitleLabel() {
    if (!_saleTitleLabel) {
        _saleTitleLabel = makeBlockLabel(GoodsStyle::font(kTextFontSize), GoodsStyle::gray());
        _saleTitleLabel->setNumberOfLines(0);
        // The sale title wraps onto as many lines as it needs, breaking at any character, so the
        // block grows downwards.
        _saleTitleLabel->setLineBreakMode(ui::LineBreakMode::CharWrapping);
    }
    return _saleTitleLabel;
}

void SnatchDetailProfileView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(nameLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this).offset(kInset);
            make.leading.equalTo(this).offset(kInset);
            make.trailing.equalTo(this).offset(-kInset);
        });
        ui::makeConstraints(saleTitleLabel(), [this](ui::ConstraintMaker& make) {
            // The name is stacked above the sale title. Together with the top and bottom insets,
            // this gives the block's height: 8 + name + 8 + sale title + 8.
            make.top.equalTo(nameLabel()->bottom()).offset(kInset);
            make.leading.equalTo(this).offset(kInset);
            make.trailing.equalTo(this).offset(-kInset);
            make.bottom.equalTo(this).offset(-kInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

SnatchDetailSnatchView::SnatchDetailSnatchView() {
    setBackgroundColor(GoodsStyle::white());
    addSubview(moneyLabel());
    addSubview(oldMoneyLabel());
    addSubview(snatchButton());
}

ui::Label* SnatchDetailSnatchView::moneyLabel() {
    if (!_moneyLabel) {
        _moneyLabel = makeBlockLabel(GoodsStyle::font(kMoneyFontSize), GoodsStyle::orange(), kHigh);
    }
    return _moneyLabel;
}

DeleteLineLabel* SnatchDetailSnatchView::oldMoneyLabel() {
    if (!_oldMoneyLabel) {
        _oldMoneyLabel = new DeleteLineLabel();
        // The former price uses the smaller grey font and draws a line through its text.
        styleBlockLabel(_oldMoneyLabel, GoodsStyle::font(kTextFontSize), GoodsStyle::gray(), kHigh);
        _oldMoneyLabel->setIsWithDeleteLine(true);
    }
    return _oldMoneyLabel;
}

ui::Button* SnatchDetailSnatchView::snatchButton() {
    if (!_snatchButton) {
        _snatchButton = new ui::Button(ui::ButtonType::Custom);
        // The button starts with a fixed title. The page can change it, and the background images
        // can be replaced through the two setters below.
        _snatchButton->setTitleForState(QString::fromUtf8(kInitialSnatchTitle), ui::ControlStateNormal);
        _snatchButton->titleLabel()->setFont(GoodsStyle::font(kTextFontSize));
        _snatchButton->setTitleColorForState(GoodsStyle::black(), ui::ControlStateNormal);
        const AppDelegateServices& delegate = AppDelegateServices::shared();
        // Both background images are plain images of a colour, made by AppDelegateServices. There
        // is one for the normal state and one for the selected state.
        _snatchButton->setBackgroundImageForState(
            delegate.createImageWithColor(GoodsStyle::snatchWaitingNormal()), ui::ControlStateNormal);
        _snatchButton->setBackgroundImageForState(
            delegate.createImageWithColor(GoodsStyle::snatchWaitingSelected()), ui::ControlStateSelected);
        // The insets give the title room inside the button, so its width is the title plus 16
        // points, but never below the 80-point minimum.
        _snatchButton->setContentEdgeInsets(kSnatchButtonInsets);
        _snatchButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _snatchButton;
}

void SnatchDetailSnatchView::setSnatchButtonNormalBackgroundImage(const QPixmap& image) {
    snatchButton()->setBackgroundImageForState(image, ui::ControlStateNormal);
}

void SnatchDetailSnatchView::setSnatchButtonSelectedBackgroundImage(const QPixmap& image) {
    snatchButton()->setBackgroundImageForState(image, ui::ControlStateSelected);
}

// The two prices have no top or bottom edges set, so the button decides the block height: 8 + 30 +
// 8 = 46.
void SnatchDetailSnatchView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(moneyLabel(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(this).offset(kInset);
            make.centerY.equalTo(this);
        });
        ui::makeConstraints(oldMoneyLabel(), [this](ui::ConstraintMaker& make) {
            // The former price follows the price 8 points after it, on the same centre line.
            make.leading.equalTo(moneyLabel()->trailing()).offset(kInset);
            make.centerY.equalTo(this);
        });
        ui::makeConstraints(snatchButton(), [this](ui::ConstraintMaker& make) {
            make.trailing.equalTo(this).offset(-kInset);
            make.top.equalTo(this).offset(kInset);
            make.bottom.equalTo(this).offset(-kInset);
            make.centerY.equalTo(this);
            make.width.greaterThanOrEqualTo(kSnatchButtonMinWidth);
            make.height.equalTo(kSnatchButtonHeight);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

SnatchDetailGuaranteeView::SnatchDetailGuaranteeView() {
    setBackgroundColor(GoodsStyle::white());
    // Calling every getter here creates all six labels and adds them to the view.
    for (ui::Label* label : {guaranteeLabel_1(), guaranteeLabel_2(), remainsFixLabel(), remainsLabel(),
                             soldFixLabel(), soldLabel()}) {
        addSubview(label);
    }
}

// The label is created the first time through the reference to its field and given its text. Later
// calls return it unchanged and ignore text.
ui::Label* SnatchDetailGuaranteeView::makeLabel(ui::Label*& label, const char* text) {
    if (!label) {
        label = makeBlockLabel(GoodsStyle::font(kTextFontSize), GoodsStyle::gray(), kHigh);
        label->setText(QString::fromUtf8(text));
    }
    return label;
}

ui::Label* SnatchDetailGuaranteeView::guaranteeLabel_1() {
    return makeLabel(_guaranteeLabel_1, "优质商家");
}

ui::Label* SnatchDetailGuaranteeView::guaranteeLabel_2() {
    return makeLabel(_guaranteeLabel_2, "品质保证");
}

ui::Label* SnatchDetailGuaranteeView::remainsFixLabel() {
    return makeLabel(_remainsFixLabel, "剩余");
}

ui::Label* SnatchDetailGuaranteeView::remainsLabel() {
    // The count labels start empty, and the page fills in the numbers.
    return makeLabel(_remainsLabel);
}

ui::Label* SnatchDetailGuaranteeView::soldFixLabel() {
    return makeLabel(_soldFixLabel, "已售");
}

ui::Label* SnatchDetailGuaranteeView::soldLabel() {
    return makeLabel(_soldLabel);
}

void SnatchDetailGuaranteeView::updateConstraints() {
    if (!_didSetupConstraints) {
        // Only the first badge has top and bottom edges set, so the block is as high as that label
        // plus 8 points above and below. The other labels centre on it.
        ui::makeConstraints(guaranteeLabel_1(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.leading.equalTo(this).offset(kInset);
            make.top.equalTo(this).offset(kInset);
            make.bottom.equalTo(this).offset(-kInset);
        });
        ui::makeConstraints(guaranteeLabel_2(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(guaranteeLabel_1());
            make.leading.equalTo(guaranteeLabel_1()->trailing()).offset(kGuaranteeSpacing);
        });
        // The sold count is the anchor at the right end of the row.
        ui::makeConstraints(soldLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(guaranteeLabel_1());
            make.trailing.equalTo(this).offset(-kInset);
        });
        ui::Label* right = soldLabel();
        // Each label is pinned 4 points before the leading edge of the one to its right, and then
        // becomes the anchor for the next. Left to right this gives remainsFix, remains, soldFix,
        // sold. Without the reassignment, all three would sit on the sold count's leading edge.
        for (ui::Label* label : {soldFixLabel(), remainsLabel(), remainsFixLabel()}) {
            ui::makeConstraints(label, [this, right](ui::ConstraintMaker& make) {
                make.centerY.equalTo(guaranteeLabel_1());
                make.trailing.equalTo(right->leading()).offset(-kCountSpacing);
            });
            right = label;
        }
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

namespace {

// The bold grey title of a section bar, centred vertically and 12 points in from the leading edge.
ui::Label* makeBarTitleLabel() {
    // Bars use the bold form of the 14-point font.
    return makeBlockLabel(GoodsStyle::boldFont(kTextFontSize), GoodsStyle::gray());
}

// The top and bottom offsets make the bar 8 points taller than its title on each side, and the
// centreY keeps the title centred on that bar.
void pinBarTitle(ui::Label* title, ui::View* bar) {
    ui::makeConstraints(title, [bar](ui::ConstraintMaker& make) {
        make.centerY.equalTo(bar);
        make.leading.equalTo(bar).offset(kBarInset);
        make.top.equalTo(bar).offset(kInset);
        make.bottom.equalTo(bar).offset(-kInset);
    });
}

} // namespace

SnatchDetailAttentionBarView::SnatchDetailAttentionBarView() {
    setBackgroundColor(GoodsStyle::white());
    addSubview(titleLabel());
}

ui::Label* SnatchDetailAttentionBarView::titleLabel() {
    if (!_titleLabel) {
        // Bar titles come from the shared helper, so every section bar's title looks the same.
        _titleLabel = makeBarTitleLabel();
    }
    return _titleLabel;
}

void SnatchDetailAttentionBarView::updateConstraints() {
    if (!_didSetupConstraints) {
        // The shared pinning gives this bar the same height and title position as the business
        // bar.
        pinBarTitle(titleLabel(), this);
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

SnatchDetailBusinessBarView::SnatchDetailBusinessBarView() {
    setBackgroundColor(GoodsStyle::white());
    addSubview(titleLabel());
    addSubview(locationButton());
}

ui::Label* SnatchDetailBusinessBarView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = makeBarTitleLabel();
    }
    return _titleLabel;
}

ui::Button* SnatchDetailBusinessBarView::locationButton() {
    if (!_locationButton) {
        _locationButton = new ui::Button(ui::ButtonType::Custom);
        // The location button has no image or action set here, and only its constraints place it.
        _locationButton->setTranslatesAutoresizingMaskIntoConstraints(false);
        // It holds its place in the bar but does nothing: nothing for a listener to hear.
        ui::setAccessibilityElementsHidden(_locationButton, true);
    }
    return _locationButton;
}

void SnatchDetailBusinessBarView::updateConstraints() {
    if (!_didSetupConstraints) {
        pinBarTitle(titleLabel(), this);
        ui::makeConstraints(locationButton(), [this](ui::ConstraintMaker& make) {
            // The mark is 10 × 16, centred on the title and 12 points in from the trailing edge,
            // the same inset as the title on the other side.
            make.centerY.equalTo(titleLabel());
            make.trailing.equalTo(this).offset(-kBarInset);
            make.size.equalTo(kLocationButtonSize);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

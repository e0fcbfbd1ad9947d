/*
 * Builds the home page's tile views and their containers: goods tiles in rows of three, with two
 * rows under a title bar per goods section; activity tiles in rows of two, with two rows per
 * activity section; and the city button. Each view creates its subviews lazily in getters and adds
 * them in its constructor. It sets up its constraints once, on the first updateConstraints call
 * guarded by _didSetupConstraints, and only then calls the base class. Both kinds of row use
 * distributeAcross, which gives tiles equal widths and the row's full height.
 */
#include "goods/home_tiles.h"

#include "goods/goods_style.h"
#include "goods/page_layout.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/delete_line_label.h"
#include "widgets/menu_bar_view.h"

namespace {

constexpr double kGoodsTitleFontSize = 12;
constexpr double kPriceFontSize = 12;
constexpr double kOldPriceFontSize = 10;
constexpr double kActivityTitleFontSize = 12;
constexpr double kActivityDescFontSize = 10;
constexpr double kCityFontSize = 16;
// The title of a goods tile and the description of an activity tile both stop at this many lines.
constexpr int kTwoLines = 2;
// The price and the activity title use this horizontal hugging priority, so they resist stretching
// more than views with a lower one.
constexpr double kHuggingPriority = 750;

// Insets the goods picture from the tile's edges; in an activity tile it is the gap between the
// description and the picture.
constexpr double kImageInset = 4;
// The text's distance from the tile edges, and also the gap between stacked or adjacent texts.
constexpr double kTextInset = 8;
constexpr double kBarToRows = 1;
// Goods tiles touch each other with no gap.
constexpr double kGoodsRowSpacing = 0;
constexpr double kActivityRowSpacing = 1;
// Both the activity title's distance from the tile top and the picture's distance from the tile
// bottom.
constexpr double kActivityTop = 12;
// Space above the first activity row and below the second.
constexpr double kActivitySectionInset = 8;
constexpr double kActivityRowGap = 1;
constexpr double kArrowAfterText = 4;

// Labels made here go through forAutoLayout like the other subviews, and then get their font and
// colour.
ui::Label* makeLabel(const QFont& font, const QColor& color) {
    auto* label = forAutoLayout(new ui::Label);
    label->setFont(font);
    label->setTextColor(color);
    return label;
}

// Lines `views` up across `row`, equal in width, each as high as the row.
void distributeAcross(ui::View* row, const QList<ui::View*>& views, double spacing) {
    // The same spacing value is passed as both spacing arguments of distributeViews.
    ui::distributeViews(views, ui::Axis::Horizontal, spacing, spacing, true, ui::LayoutAttribute::CenterY);
    for (ui::View* view : views) {
        // Pinning top and bottom makes the row exactly as tall as its tiles; because a goods tile
        // fixes its own height at kHeight, a goods row comes out 175 points high.
        ui::makeConstraints(view, [row](ui::ConstraintMaker& make) {
            make.top.equalTo(row);
            make.bottom.equalTo(row);
        });
    }
}

} // namespace

// MARK: - Goods tile

HomeImageView::HomeImageView() {
    setBackgroundColor(GoodsStyle::white());
    // The getters create each subview on first call; the order of addSubview sets the stacking, so
    // later subviews are drawn over earlier ones.
    addSubview(imageView());
    addSubview(titleLabel());
    addSubview(moneyLabel());
    addSubview(oldMoneyLabel());
}

ui::ImageView* HomeImageView::imageView() {
    if (!_imageView) {
        // The view starts with the "GiftImage" image; ScaleToFill stretches any picture to fill
        // the square and does not keep its aspect ratio.
        _imageView = forAutoLayout(new ui::ImageView(ui::imageNamed(QStringLiteral("GiftImage"))));
        _imageView->setContentMode(ui::ContentMode::ScaleToFill);
    }
    return _imageView;
}

ui::Label* HomeImageView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = makeLabel(GoodsStyle::font(kGoodsTitleFontSize), GoodsStyle::gray());
        _titleLabel->setTextAlignment(ui::TextAlignment::Center);
        _titleLabel->setNumberOfLines(kTwoLines);
        // Character wrapping breaks the name between any two characters rather than only at word
        // boundaries.
        _titleLabel->setLineBreakMode(ui::LineBreakMode::CharWrapping);
    }
    return _titleLabel;
}

ui::Label* HomeImageView::moneyLabel() {
    if (!_moneyLabel) {
        _moneyLabel = makeLabel(GoodsStyle::font(kPriceFontSize), GoodsStyle::gray());
        // Hugging keeps the price only as wide as its text, so the struck old price sits directly
        // after it.
        _moneyLabel->setContentHuggingPriorityForAxis(kHuggingPriority, ui::Axis::Horizontal);
    }
    return _moneyLabel;
}

DeleteLineLabel* HomeImageView::oldMoneyLabel() {
    if (!_oldMoneyLabel) {
        _oldMoneyLabel = forAutoLayout(new DeleteLineLabel);
        _oldMoneyLabel->setIsWithDeleteLine(true);
        _oldMoneyLabel->setFont(GoodsStyle::font(kOldPriceFontSize));
        _oldMoneyLabel->setTextColor(GoodsStyle::gray());
    }
    return _oldMoneyLabel;
}

void HomeImageView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(imageView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this).offset(kImageInset);
            make.left.equalTo(this).offset(kImageInset);
            make.right.equalTo(this).offset(-kImageInset);
            // The height equals the width, so the picture is square; in a 120-point tile it is
            // 112×112 after the 4-point insets on both sides.
            make.height.equalTo(imageView()->widthAnchor());
        });
        ui::makeConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(this).offset(kTextInset);
            make.trailing.equalTo(this).offset(-kTextInset);
            make.top.equalTo(imageView()->bottom()).offset(kTextInset);
        });
        ui::makeConstraints(moneyLabel(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(this).offset(kTextInset);
            make.bottom.equalTo(this).offset(-kTextInset);
        });
        ui::makeConstraints(oldMoneyLabel(), [this](ui::ConstraintMaker& make) {
            make.bottom.equalTo(moneyLabel()->bottom());
            make.leading.equalTo(moneyLabel()->trailing()).offset(kTextInset);
            // The old price is bottom-aligned with the price and 8 points after it. Its trailing
            // edge may end anywhere up to 8 points from the tile edge, but it must not go further.
            make.trailing.lessThanOrEqualTo(trailing()).offset(-kTextInset);
        });
        // The tile's height is fixed at 175. In a 120-wide tile the picture ends at 116, the title
        // starts at 124, and the price's bottom lies at 167.
        ui::makeConstraints(this, [](ui::ConstraintMaker& make) { make.height.equalTo(kHeight); });
        _didSetupConstraints = true;
    }
    // The base implementation runs on every pass, including after the one-time setup.
    ui::Control::updateConstraints();
}

// MARK: - Row of goods tiles

HomeImageViews::HomeImageViews() {
    addSubview(homeImageView_1());
    addSubview(homeImageView_2());
    addSubview(homeImageView_3());
}

HomeImageView* HomeImageViews::homeImageView_1() {
    if (!_homeImageView_1) {
        _homeImageView_1 = touchable(new HomeImageView);
    }
    return _homeImageView_1;
}

HomeImageView* HomeImageViews::homeImageView_2() {
    if (!_homeImageView_2) {
        _homeImageView_2 = touchable(new HomeImageView);
    }
    return _homeImageView_2;
}

HomeImageView* HomeImageViews::homeImageView_3() {
    if (!_homeImageView_3) {
        _homeImageView_3 = touchable(new HomeImageView);
    }
    return _homeImageView_3;
}

void HomeImageViews::updateConstraints() {
    if (!_didSetupConstraints) {
        // With zero spacing, the three tiles share the width equally; a 360-point row gives each
        // tile 120.
        distributeAcross(this, {homeImageView_1(), homeImageView_2(), homeImageView_3()}, kGoodsRowSpacing);
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

// MARK: - Goods sections

HomeGoodsSectionView::HomeGoodsSectionView(const QString& title) {
    addSubview(menuBarView());
    addSubview(homeImageViews_1());
    addSubview(homeImageViews_2());
    // The getter has already created the bar, so setting the title here reaches the same bar the
    // layout uses.
    menuBarView()->titleLabel()->setText(title);
}

MenuBarView* HomeGoodsSectionView::menuBarView() {
    if (!_menuBarView) {
        _menuBarView = touchable(new MenuBarView);
    }
    return _menuBarView;
}

HomeImageViews* HomeGoodsSectionView::homeImageViews_1() {
    if (!_homeImageViews_1) {
        _homeImageViews_1 = touchable(new HomeImageViews);
    }
    return _homeImageViews_1;
}

HomeImageViews* HomeGoodsSectionView::homeImageViews_2() {
    if (!_homeImageViews_2) {
        _homeImageViews_2 = touchable(new HomeImageViews);
    }
    return _homeImageViews_2;
}

void HomeGoodsSectionView::updateConstraints() {
    if (!_didSetupConstraints) {
        // Only the bar's top and sides are pinned; its height comes from the bar itself.
        ui::makeConstraints(menuBarView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this);
            make.left.equalTo(this);
            make.right.equalTo(this);
        });
        ui::makeConstraints(homeImageViews_1(), [this](ui::ConstraintMaker& make) {
            // The first row sits 1 point below the bar.
            make.top.equalTo(menuBarView()->bottom()).offset(kBarToRows);
            make.leading.equalTo(this);
            make.trailing.equalTo(this);
        });
        ui::makeConstraints(homeImageViews_2(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(homeImageViews_1()->bottom());
            make.leading.equalTo(this);
            make.trailing.equalTo(this);
            // Pinning the second row to the bottom makes the section's height the bar's height
            // plus 1 plus two 175-point rows.
            make.bottom.equalTo(this);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

HomeSnatchGoodsView::HomeSnatchGoodsView()
    : HomeGoodsSectionView(QStringLiteral("抢赠品")) {}

HomeSnatchCouponView::HomeSnatchCouponView()
    : HomeGoodsSectionView(QStringLiteral("抢优惠券")) {}

// MARK: - Activity tile

HomeActivityView::HomeActivityView() {
    setBackgroundColor(GoodsStyle::white());
    addSubview(titleLabel());
    addSubview(descLabel());
    addSubview(imageView());
}

ui::Label* HomeActivityView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = makeLabel(GoodsStyle::boldFont(kActivityTitleFontSize), GoodsStyle::gray());
        _titleLabel->setContentHuggingPriorityForAxis(kHuggingPriority, ui::Axis::Horizontal);
    }
    return _titleLabel;
}

ui::Label* HomeActivityView::descLabel() {
    if (!_descLabel) {
        _descLabel = makeLabel(GoodsStyle::font(kActivityDescFontSize), GoodsStyle::gray());
        _descLabel->setNumberOfLines(kTwoLines);
        // The description ends in an ellipsis when it runs past two lines.
        _descLabel->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    }
    return _descLabel;
}

PhotoMaskImageView* HomeActivityView::imageView() {
    if (!_imageView) {
        // The masked image view is given the same 54-point size that the constraints later fix,
        // and it starts with the round placeholder image.
        _imageView = forAutoLayout(new PhotoMaskImageView(QSizeF(kImageSize, kImageSize)));
        _imageView->setImage(ui::imageNamed(QStringLiteral("PlaceHolderImageCircle")));
    }
    return _imageView;
}

void HomeActivityView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this).offset(kActivityTop);
            make.leading.equalTo(this).offset(kTextInset);
            // The title runs right up to the picture with no gap, while the description stops 4
            // points short of it.
            make.trailing.equalTo(imageView()->leading());
        });
        ui::makeConstraints(descLabel(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(this).offset(kTextInset);
            make.top.equalTo(titleLabel()->bottom()).offset(kTextInset);
            make.trailing.equalTo(imageView()->leading()).offset(-kImageInset);
        });
        ui::makeConstraints(imageView(), [this](ui::ConstraintMaker& make) {
            // The picture's top follows the title's top, which is 12 from the tile top. Its bottom
            // is 12 above the tile bottom and its size is fixed at 54, so an activity tile is 12 +
            // 54 + 12 = 78 points high.
            make.top.equalTo(titleLabel()->top());
            make.trailing.equalTo(this).offset(-kTextInset);
            make.bottom.equalTo(this).offset(-kActivityTop);
            make.size.equalTo(QSizeF(kImageSize, kImageSize));
        });
        _didSetupConstraints = true;
    }
    ui::Control::updateConstraints();
}

// MARK: - Row of activity tiles

HomeActivityViews::HomeActivityViews() {
    addSubview(homeActivityView_1());
    addSubview(homeActivityView_2());
}

HomeActivityView* HomeActivityViews::homeActivityView_1() {
    if (!_homeActivityView_1) {
        _homeActivityView_1 = touchable(new HomeActivityView);
    }
    return _homeActivityView_1;
}

HomeActivityView* HomeActivityViews::homeActivityView_2() {
    if (!_homeActivityView_2) {
        _homeActivityView_2 = touchable(new HomeActivityView);
    }
    return _homeActivityView_2;
}

void HomeActivityViews::updateConstraints() {
    if (!_didSetupConstraints) {
        // The two tiles are spaced with 1 point, passed for both spacing arguments.
        distributeAcross(this, {homeActivityView_1(), homeActivityView_2()}, kActivityRowSpacing);
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

// MARK: - Activity section

HomeFourActivityView::HomeFourActivityView() {
    addSubview(homeActivityViews_1());
    addSubview(homeActivityViews_2());
}

HomeActivityViews* HomeFourActivityView::homeActivityViews_1() {
    if (!_homeActivityViews_1) {
        _homeActivityViews_1 = touchable(new HomeActivityViews);
    }
    return _homeActivityViews_1;
}

HomeActivityViews* HomeFourActivityView::homeActivityViews_2() {
    if (!_homeActivityViews_2) {
        _homeActivityViews_2 = touchable(new HomeActivityViews);
    }
    return _homeActivityViews_2;
}

void HomeFourActivityView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(homeActivityViews_1(), [this](ui::ConstraintMaker& make) {
            // With 78-point tiles, the section's height is 8 + 78 + 1 + 78 + 8 = 173 points.
            make.top.equalTo(this).offset(kActivitySectionInset);
            make.left.equalTo(this);
            make.right.equalTo(this);
        });
        ui::makeConstraints(homeActivityViews_2(), [this](ui::ConstraintMaker& make) {
            // The second row sits 1 point below the first row.
            make.top.equalTo(homeActivityViews_1()->bottom()).offset(kActivityRowGap);
            make.left.equalTo(this);
            make.right.equalTo(this);
            make.bottom.equalTo(this).offset(-kActivitySectionInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

// MARK: - City button

HomeLeftBarView::HomeLeftBarView(const QRectF& frame)
    : ui::Control(frame) {
    addSubview(textLabel());
    addSubview(arrowImageView());
}

ui::Label* HomeLeftBarView::textLabel() {
    if (!_textLabel) {
        // The city name is drawn in white, in a 16-point system font.
        _textLabel = makeLabel(GoodsStyle::font(kCityFontSize), GoodsStyle::white());
    }
    return _textLabel;
}

ui::ImageView* HomeLeftBarView::arrowImageView() {
    if (!_arrowImageView) {
        _arrowImageView = forAutoLayout(new ui::ImageView(ui::imageNamed(QStringLiteral("ArrowDownWhite"))));
    }
    return _arrowImageView;
}

void HomeLeftBarView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(textLabel(), [this](ui::ConstraintMaker& make) {
            // The label is pinned to the top and bottom, so the button is as tall as the label and
            // the text starts at the button's leading edge.
            make.centerY.equalTo(this);
            make.leading.equalTo(this);
            make.top.equalTo(this);
            make.bottom.equalTo(this);
        });
        ui::makeConstraints(arrowImageView(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            // The arrow is vertically centred, 4 points after the text. It has no trailing
            // constraint, so its right edge is not tied to the button's width.
            make.leading.equalTo(textLabel()->trailing()).offset(kArrowAfterText);
        });
        _didSetupConstraints = true;
    }
    ui::Control::updateConstraints();
}

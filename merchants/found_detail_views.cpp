/*
 * Builds the cells of the activity detail table. The head view stacks a full-size picture and a
 * dark bottom band, with the author's avatar, name, author and publish lines, and view and
 * favourite counters in the bottom-right corner. The head cell places that view above a wrapping
 * text label. The item block shows one picture, and for goods it adds a bar with the name, two
 * prices and a sales count; the bar and its constraints are added or removed as the block's
 * show-details flag changes. The item cell places the block between two wrapping labels and fills
 * everything from one item map. Every view creates its subviews lazily through getters and sets up
 * its fixed constraints only once, guarded by a flag.
 */
#include "merchants/found_detail_views.h"

#include "merchants/merchant_views.h"
#include "merchants/merchants_style.h"
#include "platform/foundation/values.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/delete_line_label.h"
#include "widgets/money_text.h"

namespace {

constexpr auto kPictureName = "活动图片";
constexpr QSizeF kGradientSize{320, 75};
constexpr double kGradientHeight = 75;
constexpr QSizeF kAuthorSize{53, 53};
constexpr double kAuthorLeft = 15;
constexpr double kAuthorBottom = 12;
constexpr double kNameGap = 10;
constexpr double kInset = 8;
constexpr double kSmallGap = 4;
constexpr double kPublishGap = 2;
constexpr QSizeF kEyeSize{14, 10};
constexpr QSizeF kHeartSize{14, 12};
constexpr double kCountInset = 10;
constexpr double kNameFontSize = 14;
constexpr double kAuthorFontSize = 12;
constexpr double kCountFontSize = 10;
constexpr double kTextFontSize = 14;
constexpr double kBarHeight = 30;
constexpr double kBarFontSize = 12;
constexpr double kSaleCountFontSize = 16;
constexpr double kSaleCountInset = 12;
constexpr double kPictureHeight = 185;
constexpr double kRequired = ui::kLayoutPriorityRequired;
constexpr double kHigh = ui::kLayoutPriorityDefaultHigh;
constexpr double kAlmostRequired = 999;
constexpr auto kSalePriceFormat = "￥%1元/";
constexpr auto kSaleCountFormat = "销售个数：%1";

using MerchantViews::countOf;
using MerchantViews::forAutoLayout;
using MerchantViews::makeLabel;
using MerchantViews::textOf;

// Both text labels of an item cell share this style, with no line limit, so their text height
// feeds the cell's height.
ui::Label* makeItemTextLabel() {
    ui::Label* label = makeLabel(MerchantsStyle::font(kTextFontSize), MerchantsStyle::lightGray());
    label->setNumberOfLines(0);
    label->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    return label;
}

} // namespace

// MARK: - Head

FoundImageDetailHeadView::FoundImageDetailHeadView() {
    // Clipping keeps the aspect-fill picture from drawing outside the head's bounds.
    setClipsToBounds(true);
    // Calling each getter here creates every subview, so all ten views exist once the constructor
    // returns.
    for (ui::View* view : std::initializer_list<ui::View*>{
             foundHeadImageView(), blackBackgroundView(), authorImageView(), nameLabel(), authorNameLabel(),
             publishLabel(), viewCountImageView(), viewCountLabel(), favCountImageView(), favCountLabel()}) {
        addSubview(view);
    }
}

ui::ImageView* FoundImageDetailHeadView::foundHeadImageView() {
    if (!_foundHeadImageView) {
        _foundHeadImageView = forAutoLayout(new ui::ImageView());
        // Aspect fill covers the whole head whatever the picture's proportions, and the clipping
        // above crops whatever overflows.
        _foundHeadImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    }
    return _foundHeadImageView;
}

GradientView* FoundImageDetailHeadView::blackBackgroundView() {
    if (!_blackBackgroundView) {
        // kGradientSize is only the size the band is built with. Constraints later stretch it to
        // the head's width at a fixed 75-point height.
        _blackBackgroundView = forAutoLayout(new GradientView(kGradientSize));
    }
    return _blackBackgroundView;
}

PhotoMaskImageView* FoundImageDetailHeadView::authorImageView() {
    if (!_authorImageView) {
        // The avatar is built at 53×53, and updateConstraints pins it to that same size.
        _authorImageView = forAutoLayout(new PhotoMaskImageView(kAuthorSize));
    }
    return _authorImageView;
}

ui::Label* FoundImageDetailHeadView::nameLabel() {
    if (!_nameLabel) {
        _nameLabel = makeLabel(MerchantsStyle::font(kNameFontSize), MerchantsStyle::white());
    }
    return _nameLabel;
}

ui::Label* FoundImageDetailHeadView::authorNameLabel() {
    if (!_authorNameLabel) {
        _authorNameLabel = makeLabel(MerchantsStyle::font(kAuthorFontSize), MerchantsStyle::white());
    }
    return _authorNameLabel;
}

ui::Label* FoundImageDetailHeadView::publishLabel() {
    if (!_publishLabel) {
        _publishLabel = makeLabel(MerchantsStyle::font(kAuthorFontSize), MerchantsStyle::white());
    }
    return _publishLabel;
}

ui::ImageView* FoundImageDetailHeadView::viewCountImageView() {
    if (!_viewCountImageView) {
        _viewCountImageView = MerchantViews::makeViewCountIcon();
    }
    return _viewCountImageView;
}

ui::Label* FoundImageDetailHeadView::viewCountLabel() {
    if (!_viewCountLabel) {
        // Both counter labels pass the high priority to makeLabel, so they hug their text and the
        // icons chained to them move with its width.
        _viewCountLabel = makeLabel(MerchantsStyle::font(kCountFontSize), MerchantsStyle::white(), kHigh);
    }
    return _viewCountLabel;
}

ui::ImageView* FoundImageDetailHeadView::favCountImageView() {
    if (!_favCountImageView) {
        _favCountImageView = MerchantViews::makeFavCountIcon();
    }
    return _favCountImageView;
}

ui::Label* FoundImageDetailHeadView::favCountLabel() {
    if (!_favCountLabel) {
        _favCountLabel = makeLabel(MerchantsStyle::font(kCountFontSize), MerchantsStyle::white(), kHigh);
    }
    return _favCountLabel;
}

void FoundImageDetailHeadView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(foundHeadImageView(),
                            [this](ui::ConstraintMaker& make) { make.edges.equalTo(this); });
        ui::makeConstraints(blackBackgroundView(), [this](ui::ConstraintMaker& make) {
            make.left.equalTo(this);
            make.right.equalTo(this);
            make.bottom.equalTo(this);
            // The band is 75 points tall at the bottom edge, and the avatar's top sits 12 + 53 =
            // 65 points above the bottom. The avatar and the text beside it therefore fall inside
            // the darkened band.
            make.height.equalTo(kGradientHeight);
        });
        ui::makeConstraints(authorImageView(), [this](ui::ConstraintMaker& make) {
            make.size.equalTo(kAuthorSize);
            make.left.equalTo(this).offset(kAuthorLeft);
            make.bottom.equalTo(this).offset(-kAuthorBottom);
        });
        ui::makeConstraints(nameLabel(), [this](ui::ConstraintMaker& make) {
            // The three text lines start 10 points right of the avatar. Only the name also has a
            // right edge, 8 points in, so a long author or publish line is not held back by it.
            make.left.equalTo(authorImageView()->right()).offset(kNameGap);
            make.top.equalTo(authorImageView());
            make.right.equalTo(this).offset(-kInset);
        });
        ui::makeConstraints(authorNameLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(nameLabel()->bottom()).offset(kSmallGap);
            make.left.equalTo(nameLabel());
        });
        ui::makeConstraints(publishLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(authorNameLabel()->bottom()).offset(kPublishGap);
            make.left.equalTo(nameLabel());
        });
        // The counters form a chain from right to left. favCountLabel is pinned 10 points in from
        // the right and bottom; each icon sits 4 points left of its label; each label sits 4
        // points left of the next icon. Every item lines up on the same bottom edge.
        ui::makeConstraints(viewCountImageView(), [this](ui::ConstraintMaker& make) {
            make.size.equalTo(kEyeSize);
            make.right.equalTo(viewCountLabel()->left()).offset(-kSmallGap);
            make.bottom.equalTo(viewCountLabel());
        });
        // viewCountLabel has no left edge or width constraint. Its text width alone decides how
        // far left it and the eye icon end up.
        ui::makeConstraints(viewCountLabel(), [this](ui::ConstraintMaker& make) {
            make.right.equalTo(favCountImageView()->left()).offset(-kSmallGap);
            make.bottom.equalTo(favCountImageView());
        });
        ui::makeConstraints(favCountImageView(), [this](ui::ConstraintMaker& make) {
            make.size.equalTo(kHeartSize);
            make.right.equalTo(favCountLabel()->left()).offset(-kSmallGap);
            make.bottom.equalTo(favCountLabel());
        });
        ui::makeConstraints(favCountLabel(), [this](ui::ConstraintMaker& make) {
            make.right.equalTo(this).offset(-kCountInset);
            make.bottom.equalTo(this).offset(-kCountInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

FoundDetailHeadTableViewCell::FoundDetailHeadTableViewCell(ui::TableViewCellStyle style,
                                                           const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->addSubview(foundImageDetailHeadView());
    contentView()->addSubview(detailLabel());
}

FoundImageDetailHeadView* FoundDetailHeadTableViewCell::foundImageDetailHeadView() {
    if (!_foundImageDetailHeadView) {
        _foundImageDetailHeadView = forAutoLayout(new FoundImageDetailHeadView());
    }
    return _foundImageDetailHeadView;
}

ui::Label* FoundDetailHeadTableViewCell::detailLabel() {
    if (!_detailLabel) {
        _detailLabel = makeLabel(MerchantsStyle::font(kTextFontSize), MerchantsStyle::lightGray());
        _detailLabel->setNumberOfLines(0);
        _detailLabel->setLineBreakMode(ui::LineBreakMode::CharWrapping);
        _detailLabel->setTextAlignment(ui::TextAlignment::Left);
    }
    return _detailLabel;
}

void FoundDetailHeadTableViewCell::updateConstraints() {
    if (!_didSetupConstraints) {
        const QHash<QString, ui::View*> views{
            {QStringLiteral("foundImageDetailHeadView"), foundImageDetailHeadView()},
            {QStringLiteral("detailLabel"), detailLabel()}};
        // The head is 185 points tall and edge to edge at priority 750, so the cell's own width or
        // height can override them without a conflict. The detail label keeps 8-point sides at 999
        // and standard gaps above and below, so its wrapped text sets the cell's height.
        for (const char* format :
             {"V:|[foundImageDetailHeadView(==185@750)]-[detailLabel]-|",
              "H:|-0@750-[foundImageDetailHeadView]-0@750-|", "H:|-8@999-[detailLabel]-8@999-|"}) {
            contentView()->addConstraints(ui::constraintsWithVisualFormat(QLatin1String(format), views));
        }
        _didSetupConstraints = true;
    }
    ui::TableViewCell::updateConstraints();
}

void FoundDetailHeadTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    contentView()->layoutIfNeeded();
    // The content view is laid out first so the label's bounds are current. The label's width then
    // becomes its wrap width for the next height measurement.
    detailLabel()->setPreferredMaxLayoutWidth(detailLabel()->bounds().width());
}

// MARK: - Items

FoundImageDetailContentView::FoundImageDetailContentView() {
    setClipsToBounds(true);
    addSubview(mainImageView());
}

FoundImageDetailContentView::~FoundImageDetailContentView() {
    // The bar and its labels are the block's also while they are taken out of it.
    if (_barView && !_barView->superview()) {
        for (ui::View* view : std::initializer_list<ui::View*>{_barView, _titleLabel, _salePriceLabel,
                                                               _saleOldPriceLabel, _saleCountLabel}) {
            delete view;
        }
    }
}

ui::ImageView* FoundImageDetailContentView::mainImageView() {
    if (!_mainImageView) {
        _mainImageView = forAutoLayout(new ui::ImageView());
        _mainImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    }
    return _mainImageView;
}

ui::View* FoundImageDetailContentView::barView() {
    if (!_barView) {
        _barView = forAutoLayout(new ui::View());
        _barView->setBackgroundColor(MerchantsStyle::goodsBar());
    }
    return _barView;
}

ui::Label* FoundImageDetailContentView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = makeLabel(MerchantsStyle::font(kBarFontSize), MerchantsStyle::goodsBarText());
    }
    return _titleLabel;
}

ui::Label* FoundImageDetailContentView::salePriceLabel() {
    if (!_salePriceLabel) {
        // The prices hug their text, so the name takes the room they leave.
        _salePriceLabel = makeLabel(MerchantsStyle::font(kBarFontSize), MerchantsStyle::goodsBarText(),
                                    ui::kLayoutPriorityDefaultHigh);
        // Both prices resist compression at required priority, so when the bar is too narrow the
        // title is shortened instead of either price.
        _salePriceLabel->setContentCompressionResistancePriorityForAxis(kRequired, ui::Axis::Horizontal);
    }
    return _salePriceLabel;
}

DeleteLineLabel* FoundImageDetailContentView::saleOldPriceLabel() {
    if (!_saleOldPriceLabel) {
        _saleOldPriceLabel = new DeleteLineLabel();
        MerchantViews::styleLabel(_saleOldPriceLabel, MerchantsStyle::font(kBarFontSize),
                                  MerchantsStyle::goodsBarText(), ui::kLayoutPriorityDefaultHigh);
        // The old price is shown with a line drawn through it.
        _saleOldPriceLabel->setIsWithDeleteLine(true);
        _saleOldPriceLabel->setContentCompressionResistancePriorityForAxis(kRequired, ui::Axis::Horizontal);
    }
    return _saleOldPriceLabel;
}

ui::Label* FoundImageDetailContentView::saleCountLabel() {
    if (!_saleCountLabel) {
        _saleCountLabel = makeLabel(MerchantsStyle::font(kSaleCountFontSize), MerchantsStyle::goodsBarText());
    }
    return _saleCountLabel;
}

void FoundImageDetailContentView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(mainImageView(), [this](ui::ConstraintMaker& make) { make.edges.equalTo(this); });
        _didSetupConstraints = true;
    }
    // This runs on every pass, not just the first, so each pass adds or removes the bar to match
    // the current flag.
    if (_isShowDetails) {
        autoInstallBarViewConstraints();
    } else {
        autoRemoveBarViewConstraints();
    }
    ui::View::updateConstraints();
}

void FoundImageDetailContentView::autoInstallBarViewConstraints() {
    // The bar is already installed; returning here stops the views and constraints from being
    // added twice.
    if (barView()->superview()) {
        return;
    }
    for (ui::View* view : std::initializer_list<ui::View*>{barView(), titleLabel(), salePriceLabel(),
                                                           saleOldPriceLabel(), saleCountLabel()}) {
        addSubview(view);
    }
    // The list is refilled on every install, so a later removal takes out exactly the constraints
    // added last.
    _constraintsArray.clear();
    const auto keep = [this](const ui::Constraints& made) {
        _constraintsArray.insert(_constraintsArray.end(), made.begin(), made.end());
    };
    // Each set of constraints is collected instead of installed on its own. All of them are added
    // together below and kept in _constraintsArray for removal.
    keep(ui::prepareConstraints(barView(), [this](ui::ConstraintMaker& make) {
        make.left.equalTo(this);
        make.right.equalTo(this);
        make.bottom.equalTo(this);
        // The bar is a 30-point strip along the bottom. The title's bottom sits 8 points up inside
        // it, and both prices are centred on the title.
        make.height.equalTo(kBarHeight);
    }));
    keep(ui::prepareConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
        make.left.equalTo(this).offset(kInset);
        make.bottom.equalTo(this).offset(-kInset);
        make.right.equalTo(salePriceLabel()->left()).offset(-kSmallGap);
    }));
    keep(ui::prepareConstraints(salePriceLabel(), [this](ui::ConstraintMaker& make) {
        make.centerY.equalTo(titleLabel());
        // The two prices touch with no gap: the old price ends 8 points from the right edge, and
        // the sale price ends where the old price starts. The title ends 4 points before the sale
        // price.
        make.right.equalTo(saleOldPriceLabel()->left());
    }));
    keep(ui::prepareConstraints(saleOldPriceLabel(), [this](ui::ConstraintMaker& make) {
        make.centerY.equalTo(titleLabel());
        make.right.equalTo(this).offset(-kInset);
    }));
    keep(ui::prepareConstraints(saleCountLabel(), [this](ui::ConstraintMaker& make) {
        // The sales count sits in the top-right corner, 12 points in, above the picture and away
        // from the bar.
        make.top.equalTo(this).offset(kSaleCountInset);
        make.right.equalTo(this).offset(-kSaleCountInset);
    }));
    addConstraints(_constraintsArray);
}

void FoundImageDetailContentView::autoRemoveBarViewConstraints() {
    // There is nothing to take out if the bar was never built or is already detached.
    if (!_barView || !_barView->superview()) {
        return;
    }
    // The constraints are removed before their views leave, while both ends of each constraint are
    // still in this view.
    removeConstraints(_constraintsArray);
    for (ui::View* view : std::initializer_list<ui::View*>{_barView, _titleLabel, _salePriceLabel,
                                                           _saleOldPriceLabel, _saleCountLabel}) {
        // The detached views stay in their QPointers, so the next install reuses them and does not
        // build new ones.
        view->removeFromSuperview();
    }
}

FoundImageDetailContentTableViewCell::FoundImageDetailContentTableViewCell(ui::TableViewCellStyle style,
                                                                           const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    // With no selection highlight, a tapped goods row does not flash; the controller deselects it
    // and opens the goods screen.
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->addSubview(shortTitleLabel());
    contentView()->addSubview(foundImageDetailContentView());
    contentView()->addSubview(detailLabel());
}

ui::Label* FoundImageDetailContentTableViewCell::shortTitleLabel() {
    if (!_shortTitleLabel) {
        _shortTitleLabel = makeItemTextLabel();
    }
    return _shortTitleLabel;
}

FoundImageDetailContentView* FoundImageDetailContentTableViewCell::foundImageDetailContentView() {
    if (!_foundImageDetailContentView) {
        _foundImageDetailContentView = forAutoLayout(new FoundImageDetailContentView());
    }
    return _foundImageDetailContentView;
}

ui::Label* FoundImageDetailContentTableViewCell::detailLabel() {
    if (!_detailLabel) {
        _detailLabel = makeItemTextLabel();
    }
    return _detailLabel;
}

void FoundImageDetailContentTableViewCell::fillWithItem(const QVariantMap& item) {
    FoundImageDetailContentView* block = foundImageDetailContentView();
    const bool goods = foundation::integerValue(item.value(QStringLiteral("itype"))) == 1;
    // This only sets the flag. The bar appears or disappears during the constraint pass forced at
    // the end of this method.
    block->setIsShowDetails(goods);
    if (goods) {
        const QVariantMap product = foundation::mapValue(item.value(QStringLiteral("product")));
        shortTitleLabel()->setText(textOf(item, "short_title"));
        block->titleLabel()->setText(textOf(product, "name"));
        block->salePriceLabel()->setText(
            MoneyText::inFormat(kSalePriceFormat, MoneyText::yuan(product.value(QStringLiteral("price")))));
        block->saleOldPriceLabel()->setText(
            MoneyText::yuanWithUnit(product.value(QStringLiteral("old_price"))));
        block->saleCountLabel()->setText(
            MoneyText::inFormat(kSaleCountFormat, countOf(product, "sale_count")));
        detailLabel()->setText(textOf(item, "pack_desc"));
    } else {
        // Clearing both labels stops a reused cell from showing an earlier goods item's text. The
        // bar's labels keep their old text, but the bar itself is removed.
        shortTitleLabel()->setText(QString());
        detailLabel()->setText(QString());
    }
    // A row of the picture alone opens nothing: a listener hears a picture.
    ui::setAccessibilityLabel(this, goods ? QString() : QString::fromUtf8(kPictureName));
    ui::setAccessibilityTraits(this, goods ? ui::AccessibilityTraitNone : ui::AccessibilityTraitImage);
    // The block and the cell are both marked, and the pass runs now. The bar is then in or out
    // before the controller measures the cell's height or shows it.
    block->setNeedsUpdateConstraints();
    setNeedsUpdateConstraints();
    updateConstraintsIfNeeded();
}

void FoundImageDetailContentTableViewCell::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::View* content = contentView();
        ui::makeConstraints(shortTitleLabel(), [content](ui::ConstraintMaker& make) {
            make.top.equalTo(content).offset(kSmallGap);
            // Sides and the picture height use priority 999, just below required, so these are the
            // constraints that give way when not everything can hold.
            make.left.equalTo(content).offset(kInset).priority(kAlmostRequired);
            make.right.equalTo(content).offset(-kInset).priority(kAlmostRequired);
        });
        ui::makeConstraints(foundImageDetailContentView(), [this, content](ui::ConstraintMaker& make) {
            make.top.equalTo(shortTitleLabel()->bottom()).offset(kSmallGap);
            make.left.equalTo(content).priority(kAlmostRequired);
            make.right.equalTo(content).priority(kAlmostRequired);
            // The cell's height is 4 + short title + 4 + 185 + 4 + detail + 8. Example: if both
            // labels measure 0, the cell is 201 points, and the controller returns 202.
            make.height.equalTo(kPictureHeight).priority(kAlmostRequired);
        });
        ui::makeConstraints(detailLabel(), [this, content](ui::ConstraintMaker& make) {
            make.top.equalTo(foundImageDetailContentView()->bottom()).offset(kSmallGap);
            make.bottom.equalTo(content).offset(-kInset);
            make.left.equalTo(content).offset(kInset).priority(kAlmostRequired);
            make.right.equalTo(content).offset(-kInset).priority(kAlmostRequired);
        });
        _didSetupConstraints = true;
    }
    ui::TableViewCell::updateConstraints();
}

void FoundImageDetailContentTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // The content view is laid out first so both labels' bounds are current. Each label's width
    // then becomes its wrap width for the next measurement.
    contentView()->layoutIfNeeded();
    shortTitleLabel()->setPreferredMaxLayoutWidth(shortTitleLabel()->bounds().width());
    detailLabel()->setPreferredMaxLayoutWidth(detailLabel()->bounds().width());
}

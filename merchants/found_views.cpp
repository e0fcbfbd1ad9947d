/*
 * Builds the cards of the discovery feed. A picture block lays a name band, a hot icon, view and
 * favourite counts, a picture count and the author's masked photo over a cover image, and a white
 * strip with a coloured box and text heads recommended activities. Two row classes share a base
 * that fills both from an activity map. Each subview is made by its getter on first call, so
 * constructors and constraint passes get the same instance whatever the order, and each view
 * installs its constraints once behind a flag. fillWithActivity sets the texts, starts the image
 * loads and then forces a constraint pass, so a row can be measured right away.
 */
#include "merchants/found_views.h"

#include "merchants/merchant_views.h"
#include "merchants/merchants_style.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/lists/image_loading.h"
#include "widgets/money_text.h"

#include <QUrl>

namespace {

constexpr double kBandHeight = 40;
constexpr QSizeF kHotSize{20, 20};
constexpr QSizeF kEyeSize{14, 10};
constexpr QSizeF kAuthorSize{50, 50};
constexpr double kInset = 8;
constexpr double kIconGap = 4;
constexpr double kHotBottom = 10;
constexpr double kCountRight = 12;
constexpr double kAuthorInset = 15;
constexpr double kNameFontSize = 14;
constexpr double kCountFontSize = 12;
constexpr double kPicCountFontSize = 22;
constexpr double kPicFixFontSize = 10;
constexpr double kDetailFontSize = 12;
constexpr double kBoxSide = 15;
// %1 takes the count text, e.g. "12" becomes "12次".
constexpr auto kCountFormat = "%1次";

using MerchantViews::countOf;
using MerchantViews::forAutoLayout;
using MerchantViews::makeLabel;
using MerchantViews::textOf;

} // namespace

// MARK: - Picture block

FoundImageInfoView::FoundImageInfoView() {
    // Clipping keeps the aspect-fill cover inside the block's bounds.
    setClipsToBounds(true);
    // The order of addition sets the stacking: the cover is added first, so the band, icons and
    // labels draw above it, and the author photo is added last, on top.
    for (ui::View* view : std::initializer_list<ui::View*>{
             imageView(), nameBackgroundView(), hotImageView(), nameLabel(), viewCountImageView(),
             viewCountLabel(), favCountImageView(), favCountLabel(), picCountLabel(), picCountFixLabel(),
             authorImageView()}) {
        addSubview(view);
    }
}

ui::ImageView* FoundImageInfoView::imageView() {
    if (!_imageView) {
        _imageView = forAutoLayout(new ui::ImageView());
        // Aspect fill keeps the cover's proportions and crops whatever overflows.
        _imageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    }
    return _imageView;
}

ui::View* FoundImageInfoView::nameBackgroundView() {
    if (!_nameBackgroundView) {
        _nameBackgroundView = forAutoLayout(new ui::View());
        _nameBackgroundView->setBackgroundColor(MerchantsStyle::nameBand());
    }
    return _nameBackgroundView;
}

ui::ImageView* FoundImageInfoView::hotImageView() {
    if (!_hotImageView) {
        _hotImageView = MerchantViews::makeIcon("Hot");
    }
    return _hotImageView;
}

ui::Label* FoundImageInfoView::nameLabel() {
    if (!_nameLabel) {
        _nameLabel = makeLabel(MerchantsStyle::boldFont(kNameFontSize), MerchantsStyle::white());
    }
    return _nameLabel;
}

ui::ImageView* FoundImageInfoView::viewCountImageView() {
    if (!_viewCountImageView) {
        _viewCountImageView = MerchantViews::makeViewCountIcon();
    }
    return _viewCountImageView;
}

ui::Label* FoundImageInfoView::viewCountLabel() {
    if (!_viewCountLabel) {
        _viewCountLabel = makeLabel(MerchantsStyle::boldFont(kCountFontSize), MerchantsStyle::white());
    }
    return _viewCountLabel;
}

ui::ImageView* FoundImageInfoView::favCountImageView() {
    if (!_favCountImageView) {
        _favCountImageView = MerchantViews::makeFavCountIcon();
    }
    return _favCountImageView;
}

ui::Label* FoundImageInfoView::favCountLabel() {
    if (!_favCountLabel) {
        _favCountLabel = makeLabel(MerchantsStyle::boldFont(kCountFontSize), MerchantsStyle::white());
    }
    return _favCountLabel;
}

ui::Label* FoundImageInfoView::picCountLabel() {
    if (!_picCountLabel) {
        _picCountLabel = makeLabel(MerchantsStyle::boldFont(kPicCountFontSize), MerchantsStyle::white());
    }
    return _picCountLabel;
}

ui::Label* FoundImageInfoView::picCountFixLabel() {
    if (!_picCountFixLabel) {
        _picCountFixLabel = makeLabel(MerchantsStyle::boldFont(kPicFixFontSize), MerchantsStyle::white());
        _picCountFixLabel->setText(QStringLiteral("图"));
    }
    return _picCountFixLabel;
}

PhotoMaskImageView* FoundImageInfoView::authorImageView() {
    if (!_authorImageView) {
        // The masked photo is built with the same 50 by 50 size that the constraints later pin it
        // to.
        _authorImageView = forAutoLayout(new PhotoMaskImageView(kAuthorSize));
    }
    return _authorImageView;
}

void FoundImageInfoView::updateConstraints() {
    if (!_didSetupConstraints) {
        // The cover fills the whole block.
        ui::makeConstraints(imageView(), [this](ui::ConstraintMaker& make) { make.edges.equalTo(this); });
        // The band is 40 high at the bottom; the 20-high hot icon sits 10 above the bottom,
        // spanning 10 to 30 with its centre at 20, which is the band's middle.
        ui::makeConstraints(nameBackgroundView(), [this](ui::ConstraintMaker& make) {
            make.left.equalTo(this);
            make.right.equalTo(this);
            make.bottom.equalTo(this);
            make.height.equalTo(kBandHeight);
        });
        ui::makeConstraints(hotImageView(), [this](ui::ConstraintMaker& make) {
            make.size.equalTo(kHotSize);
            make.left.equalTo(this).offset(kInset);
            make.bottom.equalTo(this).offset(-kHotBottom);
        });
        // The name runs from 8 right of the hot icon to 8 short of the right edge, and takes the
        // icon's centre line, so it stays on the band.
        ui::makeConstraints(nameLabel(), [this](ui::ConstraintMaker& make) {
            make.left.equalTo(hotImageView()->right()).offset(kInset);
            make.right.equalTo(this).offset(-kInset);
            make.centerY.equalTo(hotImageView());
        });
        // The counts chain leftwards from the right edge: the favourite label is 12 in, then its
        // icon, the view label and the eye icon each 4 further left, with both icons 8 below the
        // top.
        ui::makeConstraints(viewCountImageView(), [this](ui::ConstraintMaker& make) {
            make.size.equalTo(kEyeSize);
            make.top.equalTo(this).offset(kInset);
            make.right.equalTo(viewCountLabel()->left()).offset(-kIconGap);
        });
        ui::makeConstraints(viewCountLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(viewCountImageView());
            make.right.equalTo(favCountImageView()->left()).offset(-kIconGap);
        });
        // The favourite icon is given no size here, only position.
        ui::makeConstraints(favCountImageView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this).offset(kInset);
            make.right.equalTo(favCountLabel()->left()).offset(-kIconGap);
        });
        ui::makeConstraints(favCountLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(favCountImageView());
            make.right.equalTo(this).offset(-kCountRight);
        });
        // The picture count sits 8 below the favourite icon, with the suffix label to its right,
        // whose bottom is 4 above the number's bottom.
        ui::makeConstraints(picCountLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(favCountImageView()->bottom()).offset(kInset);
            make.right.equalTo(picCountFixLabel()->left());
        });
        ui::makeConstraints(picCountFixLabel(), [this](ui::ConstraintMaker& make) {
            make.right.equalTo(this).offset(-kCountRight);
            make.bottom.equalTo(picCountLabel()).offset(-kIconGap);
        });
        // The author photo sits 15 in from the right and bottom edges, so at 50 high it reaches
        // from 15 to 65 above the bottom, rising over the 40-high band.
        ui::makeConstraints(authorImageView(), [this](ui::ConstraintMaker& make) {
            make.size.equalTo(kAuthorSize);
            make.right.equalTo(this).offset(-kAuthorInset);
            make.bottom.equalTo(this).offset(-kAuthorInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

// MARK: - Recommend strip

FoundRecommendView::FoundRecommendView() {
    setBackgroundColor(MerchantsStyle::white());
    addSubview(boxView());
    addSubview(recommendLabel());
}

ui::View* FoundRecommendView::boxView() {
    if (!_boxView) {
        _boxView = forAutoLayout(new ui::View());
        _boxView->setBackgroundColor(MerchantsStyle::recommendBox());
    }
    return _boxView;
}

ui::Label* FoundRecommendView::recommendLabel() {
    if (!_recommendLabel) {
        _recommendLabel = makeLabel(MerchantsStyle::font(kNameFontSize), MerchantsStyle::orange());
        _recommendLabel->setText(QStringLiteral("推荐专题活动"));
    }
    return _recommendLabel;
}

void FoundRecommendView::updateConstraints() {
    if (!_didSetupConstraints) {
        // The visual format puts a 15-wide box at the standard spacing from the left, then the
        // text, then the standard spacing to the right edge; the height of 15 set below makes the
        // box square.
        addConstraints(ui::constraintsWithVisualFormat(
            QStringLiteral("H:|-[boxView(==15)]-[recommendLabel]-|"),
            {{QStringLiteral("boxView"), boxView()}, {QStringLiteral("recommendLabel"), recommendLabel()}}));
        ui::makeConstraints(boxView(), [this](ui::ConstraintMaker& make) {
            make.height.equalTo(kBoxSide);
            make.centerY.equalTo(this);
        });
        ui::makeConstraints(recommendLabel(),
                            [this](ui::ConstraintMaker& make) { make.centerY.equalTo(this); });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

// MARK: - Rows

FoundActivityCell::FoundActivityCell(ui::TableViewCellStyle style, const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    // Rows show no selection highlight.
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

FoundImageInfoView* FoundActivityCell::foundImageInfoView() {
    if (!_foundImageInfoView) {
        _foundImageInfoView = forAutoLayout(new FoundImageInfoView());
    }
    return _foundImageInfoView;
}

ui::Label* FoundActivityCell::detailLabel() {
    if (!_detailLabel) {
        _detailLabel = makeLabel(MerchantsStyle::font(kDetailFontSize), MerchantsStyle::lightGray());
        // Zero lines lets the text wrap without limit, and character wrapping also breaks text
        // that has no spaces.
        _detailLabel->setNumberOfLines(0);
        _detailLabel->setTextAlignment(ui::TextAlignment::Left);
        _detailLabel->setLineBreakMode(ui::LineBreakMode::CharWrapping);
    }
    return _detailLabel;
}

void FoundActivityCell::fillWithActivity(const QVariantMap& activity, bool favCountWithUnit) {
    FoundImageInfoView* block = foundImageInfoView();
    // The cover loads from its URL, while the texts below are set at once.
    ui::setImageWithURL(block->imageView(), QUrl(textOf(activity, "index_pic_url")));
    detailLabel()->setText(textOf(activity, "short_title"));
    // The view count always carries the unit; the favourite count carries it only when the caller
    // asks.
    block->viewCountLabel()->setText(MoneyText::inFormat(kCountFormat, countOf(activity, "view_count")));
    const QString favCount = countOf(activity, "fav_count");
    block->favCountLabel()->setText(favCountWithUnit ? MoneyText::inFormat(kCountFormat, favCount)
                                                     : favCount);
    block->picCountLabel()->setText(countOf(activity, "pic_count"));
    block->nameLabel()->setText(textOf(activity, "name"));
    const QVariantMap user = foundation::mapValue(activity.value(QStringLiteral("user")));
    // The masked placeholder shows until the avatar has loaded.
    ui::setImageWithURLPlaceholderImage(block->authorImageView(), QUrl(textOf(user, "avatar")),
                                        ui::imageNamed(QStringLiteral("PhotoMask")));
    // Forcing the pass here installs the row's constraints on the first fill, so a template cell
    // can be measured straight after filling.
    setNeedsUpdateConstraints();
    updateConstraintsIfNeeded();
}

void FoundActivityCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Content is laid out first so that the detail label's width is final; giving that width as
    // its preferred maximum lets the next layout compute the wrapped text's height for the real
    // width.
    contentView()->layoutIfNeeded();
    detailLabel()->setPreferredMaxLayoutWidth(detailLabel()->bounds().width());
}

FoundTableViewCell::FoundTableViewCell(ui::TableViewCellStyle style, const QString& reuseIdentifier)
    : FoundActivityCell(style, reuseIdentifier) {
    contentView()->addSubview(foundRecommendView());
    contentView()->addSubview(foundImageInfoView());
    contentView()->addSubview(detailLabel());
}

FoundRecommendView* FoundTableViewCell::foundRecommendView() {
    if (!_foundRecommendView) {
        _foundRecommendView = forAutoLayout(new FoundRecommendView());
    }
    return _foundRecommendView;
}

void FoundTableViewCell::updateConstraints() {
    if (!_didSetupConstraint) {
        const QHash<QString, ui::View*> views{{QStringLiteral("_foundRecommendView"), foundRecommendView()},
                                              {QStringLiteral("_foundImageInfoView"), foundImageInfoView()},
                                              {QStringLiteral("_detailLabel"), detailLabel()}};
        // Vertically the strip is 30 and the picture 185 at priority 750, then the detail label
        // with standard spacing above and below, e.g. the row's height is 30 + 185 + the label's
        // height + two spacings; horizontally the strip and picture touch the edges at priority
        // 750, and the label keeps 8 in at 999.
        for (const char* format :
             {"V:|[_foundRecommendView(==30@750)][_foundImageInfoView(==185@750)]-[_detailLabel]-|",
              "H:|-0@750-[_foundRecommendView]-0@750-|", "H:|-0@750-[_foundImageInfoView]-0@750-|",
              "H:|-8@999-[_detailLabel]-8@999-|"}) {
            contentView()->addConstraints(ui::constraintsWithVisualFormat(QLatin1String(format), views));
        }
        _didSetupConstraint = true;
    }
    FoundActivityCell::updateConstraints();
}

FoundTableViewWithNoRecommendViewCell::FoundTableViewWithNoRecommendViewCell(ui::TableViewCellStyle style,
                                                                             const QString& reuseIdentifier)
    : FoundActivityCell(style, reuseIdentifier) {
    // This row has no recommend strip, so the picture starts at the top.
    contentView()->addSubview(foundImageInfoView());
    contentView()->addSubview(detailLabel());
}

void FoundTableViewWithNoRecommendViewCell::updateConstraints() {
    if (!_didSetupConstraint) {
        const QHash<QString, ui::View*> views{{QStringLiteral("_foundImageInfoView"), foundImageInfoView()},
                                              {QStringLiteral("_detailLabel"), detailLabel()}};
        for (const char* format :
             {"V:|[_foundImageInfoView(==185@750)]-[_detailLabel]-|",
              "H:|-0@750-[_foundImageInfoView]-0@750-|", "H:|-8@999-[_detailLabel]-8@999-|"}) {
            contentView()->addConstraints(ui::constraintsWithVisualFormat(QLatin1String(format), views));
        }
        _didSetupConstraint = true;
    }
    FoundActivityCell::updateConstraints();
}

/*
 * Builds one row of a product's review list from two stacked views: a fixed-height header with the
 * reviewer's round photo, name, date and grade, and a body with the review text and an optional
 * picture strip. Each subview is created on first access, so the constructors and the setters use
 * the same instance. The cell's setters only pass values on to these two views. Each view adds its
 * constraints once, on its first updateConstraints pass. contentHeightForWidth repeats that
 * constraint arithmetic in code, so a table can size rows without solving a layout.
 */
#include "goods/snatch_detail_appraise_cell.h"

#include "goods/block_label.h"
#include "goods/goods_style.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/layout_constraint.h"
#include "platform/ui/lists/image_loading.h"

namespace {

// Gap between the photo and the bar's edges, between the photo and the title, and above, between
// and below the review text and the picture strip.
constexpr double kInset = 8;
// Passed as the priority of the side, height and bottom constraints below, not used as a length.
constexpr double kSide = 999;

// contentHeightForWidth adds this and kBarToContent in code, so both must stay equal to what
// SnatchDetailAppraiseCell::updateConstraints uses.
constexpr double kBarHeight = 60;
constexpr double kBarToContent = 1;
constexpr double kPhotoSize = 50;
constexpr double kTitleAboveAvatarCentre = 4;
constexpr double kTitleFontSize = 14;
constexpr double kTimeFontSize = 12;
// The grade view gets no constraints, so this frame alone places it. It starts at x 66, the same
// as the title: an 8 inset, the 50 photo, then an 8 gap.
constexpr QRectF kGradeFrame{66, 45, 65, 10};
constexpr auto kPlaceholderPhoto = "QuellaryIcon";

constexpr double kContentFontSize = 12;
constexpr double kContentSideInset = 16;
// Space under the text when no strip shows. The hidden-strip constraint and heightForWidth both
// use it.
constexpr double kContentBottomWithoutStrip = 16;

} // namespace

SnatchDetailAppraiseCellBar::SnatchDetailAppraiseCellBar() {
    setBackgroundColor(GoodsStyle::white());
    // Each getter makes its view on the first call, so these lines create the subviews.
    addSubview(imageView());
    addSubview(titleLabel());
    addSubview(timeLabel());
    addSubview(gradeView());
}

ui::ImageView* SnatchDetailAppraiseCellBar::imageView() {
    if (!_imageView) {
        // Shows the placeholder until setPhotoWithURL loads a picture. Clipping lets the corner
        // radius set in layoutSubviews crop the picture.
        _imageView = new ui::ImageView(ui::imageNamed(QLatin1String(kPlaceholderPhoto)));
        _imageView->setClipsToBounds(true);
        _imageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _imageView;
}

ui::Label* SnatchDetailAppraiseCellBar::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = makeBlockLabel(GoodsStyle::boldFont(kTitleFontSize), GoodsStyle::black());
    }
    return _titleLabel;
}

ui::Label* SnatchDetailAppraiseCellBar::timeLabel() {
    if (!_timeLabel) {
        _timeLabel = makeBlockLabel(GoodsStyle::font(kTimeFontSize), GoodsStyle::lightGray(),
                                    ui::kLayoutPriorityDefaultHigh);
    }
    return _timeLabel;
}

AppraiseDetailGradeSmallView* SnatchDetailAppraiseCellBar::gradeView() {
    if (!_gradeView) {
        // Built with a fixed frame and left with autoresizing on, unlike the photo.
        _gradeView = new AppraiseDetailGradeSmallView(kGradeFrame);
    }
    return _gradeView;
}

void SnatchDetailAppraiseCellBar::setPhotoWithURL(const QUrl& url) {
    ui::setImageWithURL(imageView(), url);
}

void SnatchDetailAppraiseCellBar::setTitle(const QString& title) {
    titleLabel()->setText(title);
}

void SnatchDetailAppraiseCellBar::setTime(const QString& time) {
    timeLabel()->setText(time);
}

void SnatchDetailAppraiseCellBar::setGrade(int grade) {
    gradeView()->setScore(grade);
}

void SnatchDetailAppraiseCellBar::updateConstraints() {
    // Guarded so the constraints are made only on the first pass; later passes go straight to the
    // base class.
    if (!_didSetupConstraints) {
        ui::makeConstraints(imageView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this).offset(kInset);
            make.leading.equalTo(this).offset(kInset);
            make.size.equalTo(QSizeF(kPhotoSize, kPhotoSize));
        });
        ui::makeConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
            // The title sits 4 above the photo's centre, and the time label lines up with the
            // title's bottom.
            make.centerY.equalTo(imageView()->centerY()).offset(-kTitleAboveAvatarCentre);
            make.leading.equalTo(imageView()->trailing()).offset(kInset);
        });
        ui::makeConstraints(timeLabel(), [this](ui::ConstraintMaker& make) {
            // The time starts where the title ends and runs to 8 from the right edge. The title
            // has no trailing constraint of its own.
            make.bottom.equalTo(titleLabel());
            make.leading.equalTo(titleLabel()->trailing());
            make.trailing.equalTo(this).offset(-kInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

void SnatchDetailAppraiseCellBar::layoutSubviews() {
    // The base layout runs first so the photo's bounds are current; a 50-wide photo gets a radius
    // of 25.
    ui::View::layoutSubviews();
    // The picture is cut to the circle of its bounds on every layout.
    imageView()->setCornerRadius(imageView()->bounds().width() / 2);
}

SnatchDetailAppraiseCellContent::SnatchDetailAppraiseCellContent() {
    setBackgroundColor(GoodsStyle::white());
    addSubview(contentLabel());
}

ui::Label* SnatchDetailAppraiseCellContent::contentLabel() {
    if (!_contentLabel) {
        _contentLabel = makeBlockLabel(GoodsStyle::font(kContentFontSize), GoodsStyle::gray());
        // Zero lines lets the text wrap to any height. heightForWidth measures this same label.
        _contentLabel->setNumberOfLines(0);
        _contentLabel->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    }
    return _contentLabel;
}

void SnatchDetailAppraiseCellContent::showImageCollection() {
    _strip.showIn(this);
}

void SnatchDetailAppraiseCellContent::hideImageCollection() {
    _strip.hide();
}

void SnatchDetailAppraiseCellContent::reloadData() {
    _strip.reloadData();
}

double SnatchDetailAppraiseCellContent::heightForWidth(double width, bool withStrip) {
    // Measures the label at the width left by the two 16 side insets: at 375 the text gets 343.
    // Only the height of the result is used.
    const double text = contentLabel()->sizeThatFits({width - 2 * kContentSideInset, 0}).height();
    // Mirrors the two arrangements in updateConstraints: with the strip, 8 above it, its height,
    // then 8 below; without it, 16. Example: 30 of text without the strip gives 8 + 30 + 16 = 54.
    const double below =
        withStrip ? kInset + ReviewPictureStrip::kHeight + kInset : kContentBottomWithoutStrip;
    return kInset + text + below;
}

void SnatchDetailAppraiseCellContent::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(contentLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this).offset(kInset);
            // The side constraints use the kSide priority.
            make.leading.equalTo(this).offset(kContentSideInset).priority(kSide);
            make.trailing.equalTo(this).offset(-kContentSideInset).priority(kSide);
        });
        _didSetupConstraints = true;
    }
    // Called on every pass, not only the first, and given both arrangements. The first puts the
    // picture strip under the text and pins the strip to the bottom. The second pins the text to
    // the bottom for when there is no strip.
    _strip.installArrangement(
        [this] {
            return ui::makeConstraints(imageCollection(), [this](ui::ConstraintMaker& make) {
                make.top.equalTo(contentLabel()->bottom()).offset(kInset);
                make.leading.equalTo(this).priority(kSide);
                make.trailing.equalTo(this).priority(kSide);
                make.bottom.equalTo(this).offset(-kInset).priority(kSide);
                make.height.equalTo(ReviewPictureStrip::kHeight).priority(kSide);
            });
        },
        [this] {
            return ui::makeConstraints(contentLabel(), [this](ui::ConstraintMaker& make) {
                make.bottom.equalTo(this).offset(-kContentBottomWithoutStrip);
            });
        });
    ui::View::updateConstraints();
}

SnatchDetailAppraiseCell::SnatchDetailAppraiseCell(ui::TableViewCellStyle style,
                                                   const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    // Taps leave no highlight.
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(GoodsStyle::white());
    contentView()->addSubview(cellBar());
    contentView()->addSubview(cellContent());
}

SnatchDetailAppraiseCellBar* SnatchDetailAppraiseCell::cellBar() {
    if (!_cellBar) {
        _cellBar = new SnatchDetailAppraiseCellBar();
        _cellBar->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _cellBar;
}

SnatchDetailAppraiseCellContent* SnatchDetailAppraiseCell::cellContent() {
    if (!_cellContent) {
        _cellContent = new SnatchDetailAppraiseCellContent();
        _cellContent->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _cellContent;
}

void SnatchDetailAppraiseCell::setUserPhotoWithUrl(const QUrl& url) {
    cellBar()->setPhotoWithURL(url);
}

void SnatchDetailAppraiseCell::setBarTitle(const QString& title) {
    cellBar()->setTitle(title);
}

void SnatchDetailAppraiseCell::setBarTime(const QString& time) {
    cellBar()->setTime(time);
}

void SnatchDetailAppraiseCell::setScore(int score) {
    cellBar()->setGrade(score);
}

void SnatchDetailAppraiseCell::setContent(const QString& content) {
    cellContent()->contentLabel()->setText(content);
}

void SnatchDetailAppraiseCell::setContentImages(const QList<QUrl>& images) {
    cellContent()->setImages(images);
}

void SnatchDetailAppraiseCell::showImageCollection() {
    // After showing, the strip reloads so it displays the images set just before by
    // setContentImages.
    cellContent()->showImageCollection();
    cellContent()->reloadData();
}

void SnatchDetailAppraiseCell::hideImageCollection() {
    cellContent()->hideImageCollection();
}

double SnatchDetailAppraiseCell::contentHeightForWidth(double width, bool withPictures) {
    // The bar's 60, plus the 1 gap, plus the body. With the 54 body from above this gives 115.
    return kBarHeight + kBarToContent + cellContent()->heightForWidth(width, withPictures);
}

void SnatchDetailAppraiseCell::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(cellBar(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(contentView());
            make.leading.equalTo(contentView()).priority(kSide);
            make.trailing.equalTo(contentView()).priority(kSide);
            make.height.equalTo(kBarHeight).priority(kSide);
        });
        ui::makeConstraints(cellContent(), [this](ui::ConstraintMaker& make) {
            // Pinned on every side except the top, which hangs 1 below the bar, so the body gets
            // whatever height is left.
            make.top.equalTo(cellBar()->bottom()).offset(kBarToContent);
            make.leading.equalTo(contentView());
            make.trailing.equalTo(contentView());
            make.bottom.equalTo(contentView());
        });
        _didSetupConstraints = true;
    }
    ui::TableViewCell::updateConstraints();
}

void SnatchDetailAppraiseCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Forces the content view's pending layout to run now, inside the cell's own layout pass.
    contentView()->layoutIfNeeded();
}

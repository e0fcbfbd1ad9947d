/*
 * Builds one written-review row: a fixed-height header with an icon, product name and date,
 * stacked above a body that holds the text, an optional picture strip and the shop name. Each view
 * adds its own fixed constraints once, guarded by its _didSetupConstraints flag. The body also
 * hands its ReviewPictureStrip two ways to arrange itself on every constraint pass: one places the
 * strip between the text and the shop name, the other puts the shop name right under the text. The
 * cell forwards its setters to the bar's and body's labels, which are made lazily on first access.
 */
#include "reviews/already_cell.h"

#include "platform/ui/controls/image.h"
#include "platform/ui/core/constraint_maker.h"
#include "reviews/review_list_label.h"
#include "reviews/reviews_style.h"

namespace {

// kSide is used only as a constraint priority, never as a distance.
constexpr double kSide = 999;
constexpr double kInset = 8;
constexpr double kSideInset = 16;

constexpr QSizeF kBarSize{320, 40};
constexpr auto kBarImage = "releaseComment";
constexpr QSizeF kBarImageSize{17, 16};

// The one-point gap between header and body leaves the content view's line-gray background showing
// as a divider between the two white parts.
constexpr double kBarToContent = 1;
constexpr double kStripToShop = 4;

} // namespace

AlreadyCellBar::AlreadyCellBar() {
    setBackgroundColor(ReviewsStyle::white());
    addSubview(barImageView());
    addSubview(titleLabel());
    addSubview(timeLabel());
}

ui::ImageView* AlreadyCellBar::barImageView() {
    if (!_barImageView) {
        _barImageView = new ui::ImageView(ui::imageNamed(QLatin1String(kBarImage)));
        _barImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _barImageView;
}

ui::Label* AlreadyCellBar::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = makeListLabel(ReviewsStyle::systemFont(ReviewsStyle::kAlreadyTitleFontSize),
                                    ReviewsStyle::orange());
        // The title hugs its text more strongly, so the time label to its right takes up any spare
        // width.
        _titleLabel->setContentHuggingPriorityForAxis(ui::kLayoutPriorityDefaultHigh, ui::Axis::Horizontal);
    }
    return _titleLabel;
}

ui::Label* AlreadyCellBar::timeLabel() {
    if (!_timeLabel) {
        _timeLabel =
            makeListLabel(ReviewsStyle::systemFont(ReviewsStyle::kListSmallFontSize), ReviewsStyle::gray());
    }
    return _timeLabel;
}

QSizeF AlreadyCellBar::intrinsicContentSize() const {
    return kBarSize;
}

void AlreadyCellBar::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(barImageView(), [this](ui::ConstraintMaker& make) {
            make.size.equalTo(kBarImageSize);
            make.centerY.equalTo(this);
            make.leading.equalTo(this).offset(kSideInset);
        });
        ui::makeConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.leading.equalTo(barImageView()->trailing()).offset(kInset);
        });
        ui::makeConstraints(timeLabel(), [this](ui::ConstraintMaker& make) {
            // The date sits on the title's baseline row by sharing its bottom edge, not its
            // center.
            make.bottom.equalTo(titleLabel()->bottom());
            make.leading.equalTo(titleLabel()->trailing()).offset(kInset);
            make.trailing.equalTo(this).offset(-kSideInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

AlreadyCellContent::AlreadyCellContent() {
    setBackgroundColor(ReviewsStyle::white());
    addSubview(contentLabel());
    addSubview(imageCollection());
    addSubview(titleLabel());
}

ui::Label* AlreadyCellContent::contentLabel() {
    if (!_contentLabel) {
        _contentLabel =
            makeListLabel(ReviewsStyle::systemFont(ReviewsStyle::kListSmallFontSize), ReviewsStyle::gray());
        // Zero lines means the text wraps without limit, so the row grows with the review's
        // length.
        _contentLabel->setNumberOfLines(0);
        _contentLabel->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    }
    return _contentLabel;
}

ui::Label* AlreadyCellContent::titleLabel() {
    if (!_titleLabel) {
        _titleLabel =
            makeListLabel(ReviewsStyle::systemFont(ReviewsStyle::kShopFontSize), ReviewsStyle::orange());
    }
    return _titleLabel;
}

void AlreadyCellContent::showImageCollection() {
    _strip.showIn(this);
}

void AlreadyCellContent::hideImageCollection() {
    _strip.hide();
}

void AlreadyCellContent::reloadData() {
    _strip.reloadData();
}

void AlreadyCellContent::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(contentLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this).offset(kInset);
            make.leading.equalTo(this).offset(kSideInset).priority(kSide);
            make.trailing.equalTo(this).offset(-kSideInset).priority(kSide);
        });
        _didSetupConstraints = true;
    }
    // Unlike the fixed constraints above, these builders are handed over on every pass, and the
    // strip decides which arrangement is installed.
    _strip.installArrangement(
        [this] {
            ui::Constraints arrangement =
                ui::makeConstraints(imageCollection(), [this](ui::ConstraintMaker& make) {
                    make.top.equalTo(contentLabel()->bottom()).offset(kInset);
                    make.leading.equalTo(this).priority(kSide);
                    make.trailing.equalTo(this).priority(kSide);
                    make.height.equalTo(ReviewPictureStrip::kHeight).priority(kSide);
                });
            const ui::Constraints shop = ui::makeConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
                make.top.equalTo(imageCollection()->bottom()).offset(kStripToShop);
                make.trailing.equalTo(this).offset(-kSideInset);
                make.bottom.equalTo(this).offset(-kInset);
            });
            // The strip's constraints and the shop label's constraints are returned as one list,
            // so the strip can treat them as a single arrangement.
            arrangement.insert(arrangement.end(), shop.begin(), shop.end());
            return arrangement;
        },
        [this] {
            // Without pictures the shop name sits the same eight points under the text that the
            // strip would.
            return ui::makeConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
                make.top.equalTo(contentLabel()->bottom()).offset(kInset);
                make.trailing.equalTo(this).offset(-kSideInset);
                make.bottom.equalTo(this).offset(-kInset);
            });
        });
    ui::View::updateConstraints();
}

void AlreadyCellContent::layoutSubviews() {
    ui::View::layoutSubviews();
    // A multi-line label needs its wrap width to report a height. In a 320-wide cell the label is
    // 288 wide, 320 less two 16-point insets, so its lines break at 288.
    contentLabel()->setPreferredMaxLayoutWidth(contentLabel()->frame().width());
}

AlreadyCell::AlreadyCell(ui::TableViewCellStyle style, const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    // The cell shows no selection, in line with the list refusing highlights.
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(ReviewsStyle::lineGray());
    contentView()->addSubview(cellBar());
    contentView()->addSubview(cellContent());
}

AlreadyCellBar* AlreadyCell::cellBar() {
    if (!_cellBar) {
        _cellBar = new AlreadyCellBar();
        _cellBar->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _cellBar;
}

AlreadyCellContent* AlreadyCell::cellContent() {
    if (!_cellContent) {
        _cellContent = new AlreadyCellContent();
        _cellContent->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _cellContent;
}

void AlreadyCell::setBarTitle(const QString& title) {
    cellBar()->titleLabel()->setText(title);
}

void AlreadyCell::setBarTime(const QString& time) {
    cellBar()->timeLabel()->setText(time);
}

void AlreadyCell::setContent(const QString& content) {
    cellContent()->contentLabel()->setText(content);
}

void AlreadyCell::setContentTitle(const QString& title) {
    cellContent()->titleLabel()->setText(title);
}

void AlreadyCell::setContentImages(const QList<QUrl>& images) {
    cellContent()->setImages(images);
}

void AlreadyCell::showImageCollection() {
    // Showing the strip also reloads it, so the pictures set just before appear at once.
    cellContent()->showImageCollection();
    reloadData();
}

void AlreadyCell::hideImageCollection() {
    cellContent()->hideImageCollection();
}

void AlreadyCell::reloadData() {
    cellContent()->reloadData();
}

void AlreadyCell::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(cellBar(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(contentView());
            make.leading.equalTo(contentView()).priority(kSide);
            make.trailing.equalTo(contentView()).priority(kSide);
            // The header's 40-point height matches its intrinsic size, at the same non-required
            // priority as its sides.
            make.height.equalTo(kBarSize.height()).priority(kSide);
        });
        ui::makeConstraints(cellContent(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(cellBar()->bottom()).offset(kBarToContent);
            make.leading.equalTo(contentView());
            make.trailing.equalTo(contentView());
            // The body's bottom is pinned to the content view, so the measured cell height follows
            // the body's content.
            make.bottom.equalTo(contentView());
        });
        _didSetupConstraints = true;
    }
    ui::TableViewCell::updateConstraints();
}

void AlreadyCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Laying out the content view here runs the body's layoutSubviews in the same pass, so the
    // label's wrap width is current before heights are read.
    contentView()->layoutIfNeeded();
}

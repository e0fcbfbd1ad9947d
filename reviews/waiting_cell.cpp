/*
 * Builds the pending row. The constructor creates every subview through its lazy getter and adds
 * it to the content view, and the setters pass the model's values to those subviews. The first
 * constraint pass then pins them: a square photo at the left, the title and date inside its top
 * and bottom, the status aligned to the date, and a red button centred at the right. A touch on
 * the button hands the cell to the owner's closure.
 */
#include "reviews/waiting_cell.h"

#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/layout_constraint.h"
#include "platform/ui/lists/image_loading.h"
#include "reviews/review_list_label.h"
#include "reviews/reviews_style.h"

namespace {

constexpr auto kCommentTitle = "去评价";
// If the content view is 70 points high, the photo is 70 − 2 × 4 = 62 points on each side, as its
// width follows its height.
constexpr double kPhotoInset = 4;
constexpr double kLeadingInset = 8;
constexpr double kTextInset = 8;
// The gap between the button and both the title and the status.
constexpr double kBeforeButton = 16;
// Of these 60 points, the title insets take 8 on each side, leaving 44 for the title text.
constexpr double kButtonWidth = 60;
// Rounds the red background, which clipsToBounds then cuts to the corners.
constexpr double kButtonCornerRadius = 12;
constexpr ui::EdgeInsets kButtonTitleInsets{4, 8, 4, 8};

} // namespace

WaitingCell::WaitingCell(ui::TableViewCellStyle style, const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    // Matches the list, which highlights no row; only the button reacts.
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(ReviewsStyle::white());
    // Each getter creates its view here, so the first constraint pass finds every subview already
    // in the content view.
    contentView()->addSubview(photoImageView());
    contentView()->addSubview(titleLabel());
    contentView()->addSubview(timeLabel());
    contentView()->addSubview(statusLabel());
    contentView()->addSubview(commentButton());
}

ui::ImageView* WaitingCell::photoImageView() {
    if (!_photoImageView) {
        _photoImageView = new ui::ImageView();
        _photoImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _photoImageView;
}

ui::Label* WaitingCell::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = makeListLabel(ReviewsStyle::boldSystemFont(ReviewsStyle::kWaitingTitleFontSize),
                                    ReviewsStyle::red());
    }
    return _titleLabel;
}

ui::Label* WaitingCell::timeLabel() {
    if (!_timeLabel) {
        _timeLabel =
            makeListLabel(ReviewsStyle::systemFont(ReviewsStyle::kListSmallFontSize), ReviewsStyle::gray());
    }
    return _timeLabel;
}

ui::Label* WaitingCell::statusLabel() {
    if (!_statusLabel) {
        _statusLabel =
            makeListLabel(ReviewsStyle::systemFont(ReviewsStyle::kListSmallFontSize), ReviewsStyle::gray());
        // Hugs its text at default-high priority, so it is not stretched past its text's width.
        _statusLabel->setContentHuggingPriorityForAxis(ui::kLayoutPriorityDefaultHigh, ui::Axis::Horizontal);
    }
    return _statusLabel;
}

ui::Button* WaitingCell::commentButton() {
    if (!_commentButton) {
        _commentButton = new ui::Button();
        _commentButton->setTitleForState(QString::fromUtf8(kCommentTitle), ui::ControlStateNormal);
        _commentButton->setTitleColorForState(ReviewsStyle::white(), ui::ControlStateNormal);
        _commentButton->titleLabel()->setFont(ReviewsStyle::systemFont(ReviewsStyle::kListSmallFontSize));
        _commentButton->setBackgroundColor(ReviewsStyle::red());
        _commentButton->setCornerRadius(kButtonCornerRadius);
        _commentButton->setClipsToBounds(true);
        _commentButton->setTitleEdgeInsets(kButtonTitleInsets);
        _commentButton->setTranslatesAutoresizingMaskIntoConstraints(false);
        // A touch-up inside the button goes to handleCommentButton.
        _commentButton->addActionForControlEvents([this] { handleCommentButton(); },
                                                  ui::ControlEventTouchUpInside);
    }
    return _commentButton;
}

void WaitingCell::setPhoto(const QUrl& url) {
    ui::setImageWithURL(photoImageView(), url);
}

void WaitingCell::setTitle(const QString& title) {
    titleLabel()->setText(title);
}

void WaitingCell::setTime(const QString& time) {
    timeLabel()->setText(time);
}

void WaitingCell::setStatus(const QString& status) {
    statusLabel()->setText(status);
}

void WaitingCell::handleCommentButton() {
    // A copy is called, so the closure survives even if calling it replaces it. With no closure
    // set, a tap does nothing.
    if (const auto block = _selectedCommentButton) {
        block(this);
    }
}

void WaitingCell::updateConstraints() {
    // Constraints are added once; later passes only run the base class's pass.
    if (!_didSetupConstraints) {
        ui::makeConstraints(photoImageView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(contentView()).offset(kPhotoInset);
            make.leading.equalTo(contentView()).offset(kLeadingInset);
            make.bottom.equalTo(contentView()).offset(-kPhotoInset);
            // Width equals height, so the photo is square at whatever height its insets leave.
            make.width.equalTo(photoImageView()->heightAnchor());
        });
        ui::makeConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(photoImageView()->top()).offset(kTextInset);
            make.leading.equalTo(photoImageView()->trailing()).offset(kTextInset);
            // Both the title and the status end 16 points before the button, so neither runs under
            // it.
            make.trailing.equalTo(commentButton()->leading()).offset(-kBeforeButton);
        });
        ui::makeConstraints(timeLabel(), [this](ui::ConstraintMaker& make) {
            make.bottom.equalTo(photoImageView()->bottom()).offset(-kTextInset);
            make.leading.equalTo(titleLabel()->leading());
        });
        ui::makeConstraints(statusLabel(), [this](ui::ConstraintMaker& make) {
            // The status has no leading edge; it sits on the date's line, ending at the same right
            // edge as the title.
            make.bottom.equalTo(timeLabel()->bottom());
            make.trailing.equalTo(commentButton()->leading()).offset(-kBeforeButton);
        });
        ui::makeConstraints(commentButton(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(contentView());
            make.trailing.equalTo(contentView()).offset(-kLeadingInset);
            make.width.equalTo(kButtonWidth);
        });
        _didSetupConstraints = true;
    }
    ui::TableViewCell::updateConstraints();
}

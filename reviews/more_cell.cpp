/*
 * A table cell showing a gray title centred in the cell and a small black arrow near its trailing
 * edge. Both views are created lazily by their getters and added in the constructor. Their
 * constraints are made once, on the first updateConstraints pass.
 */
#include "reviews/more_cell.h"

#include "platform/ui/controls/image.h"
#include "platform/ui/core/constraint_maker.h"
#include "reviews/reviews_style.h"

namespace {
constexpr double kArrowWidth = 8;
constexpr double kArrowHeight = 10;
constexpr double kArrowInset = 8;
} // namespace

MoreCell::MoreCell(ui::TableViewCellStyle style, const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    contentView()->setBackgroundColor(ReviewsStyle::white());
    // Calling the getters here creates both views, so they exist before updateConstraints
    // constrains them.
    contentView()->addSubview(titleLabel());
    contentView()->addSubview(arrowImageView());
}

ui::Label* MoreCell::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = new ui::Label();
        _titleLabel->setFont(ReviewsStyle::systemFont(ReviewsStyle::kMoreTitleFontSize));
        _titleLabel->setTextColor(ReviewsStyle::gray());
        _titleLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _titleLabel;
}

ui::ImageView* MoreCell::arrowImageView() {
    if (!_arrowImageView) {
        _arrowImageView = new ui::ImageView(ui::imageNamed(QStringLiteral("ArrowBlack")));
        _arrowImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _arrowImageView;
}

void MoreCell::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(titleLabel(),
                            [this](ui::ConstraintMaker& make) { make.center.equalTo(contentView()); });
        ui::makeConstraints(arrowImageView(), [this](ui::ConstraintMaker& make) {
            make.width.equalTo(kArrowWidth);
            make.height.equalTo(kArrowHeight);
            // The arrow takes its vertical centre from the title, and the title is centred in the
            // content view, so both stay on one line whatever the cell height.
            make.centerY.equalTo(titleLabel()->centerY());
            make.trailing.equalTo(contentView()).offset(-kArrowInset);
        });
        _didSetupConstraints = true;
    }
    ui::TableViewCell::updateConstraints();
}

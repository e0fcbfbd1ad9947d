/*
 * Lays out one Me-menu row: an icon at the leading edge, the title beside it and an arrow image as
 * the accessory view. The constructor builds and styles the subviews; updateConstraints pins them
 * once, on its first pass, and later passes only run the base class.
 */
#include "orders/me_table_view_cell.h"

#include "orders/orders_style.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"

namespace {
constexpr double kImageInset = 8;
constexpr double kImageLeading = 10;
constexpr double kImageWidth = 30;
constexpr double kTitleSpacing = 8;
} // namespace

MeTableViewCell::MeTableViewCell(ui::TableViewCellStyle style, const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
    , _cellImageView(new ui::ImageView)
    , _cellTitleLabel(new ui::Label) {
    _cellImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    // Layout here comes from constraints alone, so autoresizing masks must not add constraints of
    // their own.
    _cellImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    _cellTitleLabel->setFont(OrdersStyle::menuRowFont());
    _cellTitleLabel->setTextColor(OrdersStyle::lightGray());
    _cellTitleLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    contentView()->addSubview(_cellImageView);
    contentView()->addSubview(_cellTitleLabel);
    // The arrow belongs to the cell, so every row shows it whatever the controller sets.
    setAccessoryView(new ui::ImageView(ui::imageNamed(QStringLiteral("ArrowRight"))));
}

void MeTableViewCell::updateConstraints() {
    // The flag keeps the constraints from being added again on each later layout pass.
    if (!_didSetupConstraints) {
        ui::makeConstraints(_cellImageView, [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(contentView());
            // With the 8-point inset at top and bottom, a 45-point row leaves about 29 points of
            // height for the 30-point-wide icon, which aspect-fit scales into that box.
            make.top.equalTo(contentView()).offset(kImageInset);
            make.bottom.equalTo(contentView()).offset(-kImageInset);
            make.leading.equalTo(contentView()).offset(kImageLeading);
            make.width.equalTo(kImageWidth);
        });
        ui::makeConstraints(_cellTitleLabel, [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(_cellImageView);
            // The title has no trailing constraint, so a long title is not held back from the
            // arrow.
            make.leading.equalTo(_cellImageView->trailing()).offset(kTitleSpacing);
        });
        _didSetupConstraints = true;
    }
    ui::TableViewCell::updateConstraints();
}

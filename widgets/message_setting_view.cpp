/*
 * Builds a tappable settings row: a control with a title on the left and a 10 by 12 arrow on the
 * right, both centred vertically. The constructor adds both through their lazy getters, and
 * updateConstraints pins them once. No height is set here, so whoever places the row decides it.
 */
#include "widgets/message_setting_view.h"

#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/setting_row.h"
#include "widgets/widget_style.h"

namespace {
constexpr double kTitleLeading = 8;
constexpr double kArrowWidth = 10;
constexpr double kArrowHeight = 12;
constexpr double kArrowTrailing = 16;
} // namespace

MessageSettingView::MessageSettingView(const QRectF& frame)
    : ui::Control(frame) {
    setBackgroundColor(WidgetStyle::white());
    addSubview(titleLabel());
    addSubview(arrowImageView());
}

ui::Label* MessageSettingView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = SettingRow::makeTitleLabel(WidgetStyle::kSettingTitleFontSize);
    }
    return _titleLabel;
}

ui::ImageView* MessageSettingView::arrowImageView() {
    if (!_arrowImageView) {
        // Its fixed size comes from the constraints below, not from the image.
        _arrowImageView = new ui::ImageView(ui::imageNamed(QStringLiteral("ArrowRight")));
        _arrowImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _arrowImageView;
}

void MessageSettingView::updateConstraints() {
    // The row never adds or removes subviews, so one constraint pass suffices.
    if (!_didSetupConstraints) {
        ui::makeConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.leading.equalTo(this).offset(kTitleLeading);
        });
        ui::makeConstraints(arrowImageView(), [this](ui::ConstraintMaker& make) {
            make.width.equalTo(kArrowWidth);
            make.height.equalTo(kArrowHeight);
            make.centerY.equalTo(this);
            make.trailing.equalTo(this).offset(-kArrowTrailing);
        });
        _didSetupConstraints = true;
    }
    ui::Control::updateConstraints();
}

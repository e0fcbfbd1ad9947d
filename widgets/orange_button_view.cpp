/*
 * Wraps a single custom button that fills its host view edge to edge. The getter builds the button
 * on first call with a white title, separate background images for the normal and highlighted
 * states, padding around the title and a 14-point corner radius. The constructor adds the button,
 * and updateConstraints pins its edges once.
 */
#include "widgets/orange_button_view.h"

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/widget_style.h"

namespace {
constexpr ui::EdgeInsets kContentInsets{6, 4, 6, 4};
constexpr double kCornerRadius = 14;
} // namespace

OrangeButtonView::OrangeButtonView(const QRectF& frame)
    : ui::View(frame) {
    addSubview(orangeButton());
}

ui::Button* OrangeButtonView::orangeButton() {
    if (!_orangeButton) {
        _orangeButton = new ui::Button(ui::ButtonType::Custom);
        _orangeButton->setTitleColorForState(WidgetStyle::white(), ui::ControlStateNormal);
        _orangeButton->setBackgroundImageForState(ui::imageNamed(QStringLiteral("OrangeButtonNormalBG")),
                                                  ui::ControlStateNormal);
        _orangeButton->setBackgroundImageForState(ui::imageNamed(QStringLiteral("OrangeButtonSelectedBG")),
                                                  ui::ControlStateHighlighted);
        _orangeButton->setAdjustsImageWhenHighlighted(true);
        _orangeButton->setContentEdgeInsets(kContentInsets);
        _orangeButton->titleLabel()->setFont(WidgetStyle::systemFont(WidgetStyle::kButtonTitleFontSize));
        // The image is not clipped to the radius, as on the phone.
        _orangeButton->setCornerRadius(kCornerRadius);
        _orangeButton->setClipsToBounds(false);
        // Without this, the button's frame would also yield constraints that fight the edge
        // constraints below.
        _orangeButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _orangeButton;
}

void OrangeButtonView::updateConstraints() {
    if (!_didSetupConstraints) {
        // Equal edges in both directions: the button takes the view's size, and an unconstrained
        // view takes the button's.
        ui::makeConstraints(orangeButton(), [this](ui::ConstraintMaker& make) { make.edges.equalTo(this); });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

/*
 * Builds a view made of one custom button that fills it. The constructor adds the button, and the
 * first updateConstraints pass pins it to every edge. The intrinsic size is always 100 by 30.
 */
#include "orders/order_button_view.h"

#include "platform/ui/controls/button.h"
#include "platform/ui/core/constraint_maker.h"

OrderButtonView::OrderButtonView(const QRectF& frame)
    : ui::View(frame)
    , _button(new ui::Button(ui::ButtonType::Custom)) {
    _button->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(_button);
}

void OrderButtonView::setTitle(const QString& title) {
    _button->setTitleForState(title, ui::ControlStateNormal);
}

QSizeF OrderButtonView::intrinsicContentSize() const {
    return {kWidth, kHeight};
}

void OrderButtonView::updateConstraints() {
    // The flag stops later constraint passes from adding the same edge constraints again.
    if (!_didSetupConstraints) {
        ui::makeConstraints(_button, [this](ui::ConstraintMaker& make) { make.edges.equalTo(this); });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

/*
 * Builds the orange button views the account screens use, and provides a root view that passes
 * background presses to a callback. Presses reach the callback only when no subview takes them.
 */
#include "account/account_screen.h"

#include "platform/ui/controls/button.h"
#include "widgets/orange_button_view.h"

namespace AccountScreen {

OrangeButtonView* makeOrangeButtonView(const QString& title, std::function<void()> action) {
    auto* buttonView = new OrangeButtonView;
    buttonView->orangeButton()->setTitleForState(title, ui::ControlStateNormal);
    // An empty action adds no target.
    if (action) {
        buttonView->orangeButton()->addActionForControlEvents(std::move(action),
                                                              ui::ControlEventTouchUpInside);
    }
    buttonView->setTranslatesAutoresizingMaskIntoConstraints(false);
    return buttonView;
}

} // namespace AccountScreen

BackgroundTouchView::BackgroundTouchView(const QRectF& frame, std::function<void()> touched)
    : ui::View(frame)
    , _touched(std::move(touched)) {}

void BackgroundTouchView::mousePressEvent(QMouseEvent* event) {
    // The callback runs first. The base handler is still called afterwards, so the normal press
    // handling continues.
    if (_touched) {
        _touched();
    }
    ui::View::mousePressEvent(event);
}

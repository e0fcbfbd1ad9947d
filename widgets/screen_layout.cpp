/*
 * Pins a view's top to the bottom of a screen's top layout guide, and its leading, trailing and
 * bottom edges to the screen's own view.
 */
#include "widgets/screen_layout.h"

#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/view_controller.h"

namespace ScreenLayout {

void fillBelowTopLayoutGuide(ui::ViewController* screen, ui::View* view) {
    ui::makeConstraints(view, [screen](ui::ConstraintMaker& make) {
        make.top.equalTo(screen->topLayoutGuide()->bottom());
        make.leading.equalTo(screen->view());
        make.trailing.equalTo(screen->view());
        make.bottom.equalTo(screen->view());
    });
}

} // namespace ScreenLayout

/*
 * Flips the form's check box at touch-down while letting every touch through.
 */
#include "orders/cargo_receiver_editor_scroll_view.h"

#include "widgets/orange_check_box.h"

#include <typeinfo>

bool CargoReceiverEditorScrollView::touchesShouldBeginWithEventInContentView(const QMouseEvent* /*event*/,
                                                                             ui::View* view) {
    // typeid matches the exact type only, so subclasses of OrangeCheckBox are not flipped.
    if (view != nullptr && typeid(*view) == typeid(OrangeCheckBox)) {
        static_cast<OrangeCheckBox*>(view)->flipAtTouchDown();
    }
    return true;
}

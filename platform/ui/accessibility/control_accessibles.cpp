#include "platform/ui/accessibility/control_accessibles.h"

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"

namespace ui {

LabelAccessible::LabelAccessible(Label* label)
    : ViewAccessible(label, QAccessible::StaticText) {}

QString LabelAccessible::shownName() const {
    return static_cast<const Label*>(widget())->accessibleText();
}

ButtonAccessible::ButtonAccessible(Button* button)
    : ViewAccessible(button, QAccessible::PushButton) {}

QString ButtonAccessible::shownName() const {
    return static_cast<const Button*>(widget())->currentTitle();
}

QAccessible::State ButtonAccessible::state() const {
    QAccessible::State state = ViewAccessible::state();
    state.selected = static_cast<const Button*>(widget())->isSelected();
    return state;
}

ImageViewAccessible::ImageViewAccessible(ImageView* imageView)
    : ViewAccessible(imageView, QAccessible::Graphic) {}

} // namespace ui

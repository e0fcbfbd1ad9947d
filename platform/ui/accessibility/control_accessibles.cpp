/*
 * Accessibility interfaces for labels, buttons, other controls and images. Buttons and controls
 * share one toggle test on the accessibility traits: a toggle is a check box that reads checked
 * from the control's selection and borrows the label beside it when it shows no text, while the
 * rest are push buttons that report selection. Both fall back to a showing role when they are not
 * pressable and no trait sets their role.
 */
#include "platform/ui/accessibility/control_accessibles.h"

#include "platform/ui/accessibility/label_beside.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"

namespace ui {

namespace {

// True when the control's accessibility traits carry the toggle bit.
bool isToggle(const QWidget* control) {
    return (accessibilityTraits(control) & AccessibilityTraitToggle) != 0;
}

// A toggle tells checked; a button whose picture changes when selected (a star, a follow mark)
// tells selected; any control tells when it is selected.
QAccessible::State withSelection(QAccessible::State state, const Control* control, bool picturesTell) {
    // A toggle is checkable, and checked while the control is selected.
    if (isToggle(control)) {
        state.checkable = true;
        state.checked = control->isSelected();
    } else {
        // Others are selectable only when their pictures tell the selection, but selected follows
        // the control either way.
        state.selectable = picturesTell;
        state.selected = control->isSelected();
    }
    return state;
}

} // namespace

LabelAccessible::LabelAccessible(Label* label)
    : ViewAccessible(label, QAccessible::StaticText) {}

QString LabelAccessible::shownName() const {
    return static_cast<const Label*>(widget())->accessibleText();
}

// The role is set at construction from the traits at that moment; role() below may still narrow
// it.
ButtonAccessible::ButtonAccessible(Button* button)
    : ViewAccessible(button, isToggle(button) ? QAccessible::CheckBox : QAccessible::PushButton) {}

QAccessible::Role ButtonAccessible::role() const {
    // Pressable buttons, windows and buttons whose traits give a role keep the base role.
    if (isToggle(widget()) || isPressable() || widget()->isWindow() || roleOfTraits()) {
        return ViewAccessible::role();
    }
    // A button that does nothing on a tap is read as what it shows: text when it has a title, else
    // a picture, so an untitled star is a Graphic.
    return static_cast<const Button*>(widget())->currentTitle().isEmpty() ? QAccessible::Graphic
                                                                          : QAccessible::StaticText;
}

QString ButtonAccessible::shownName() const {
    const auto* button = static_cast<const Button*>(widget());
    // An untitled toggle borrows the text of the label beside it; an untitled plain button stays
    // unnamed.
    return button->currentTitle().isEmpty() && isToggle(button) ? labelBeside(button)
                                                                : button->currentTitle();
}

QAccessible::State ButtonAccessible::state() const {
    const auto* button = static_cast<const Button*>(widget());
    const QPixmap selected = button->imageForState(ControlStateSelected);
    // Pictures tell the selection when a selected image is set and is not the same pixmap as the
    // normal one; cache keys match for copies of one pixmap.
    const bool picturesTell =
        !selected.isNull() && selected.cacheKey() != button->imageForState(ControlStateNormal).cacheKey();
    return withSelection(ViewAccessible::state(), button, picturesTell);
}

// A button that takes no touches (a star of a read-only score) or does nothing on them only shows.
bool ButtonAccessible::reactsToTap() const {
    const auto* button = static_cast<const Button*>(widget());
    // A button that takes no touches never reacts; otherwise its own actions or the base test
    // decide.
    return button->isUserInteractionEnabled() && (button->hasActions() || ViewAccessible::reactsToTap());
}

ControlAccessible::ControlAccessible(Control* control)
    : ViewAccessible(control, isToggle(control) ? QAccessible::CheckBox : QAccessible::PushButton) {}

// A control that does nothing on a tap (page dots) only shows.
QAccessible::Role ControlAccessible::role() const {
    if (isToggle(widget()) || isPressable() || widget()->isWindow() || roleOfTraits()) {
        return ViewAccessible::role();
    }
    // Neither a button nor a check box: a plain client area.
    return QAccessible::Client;
}

QString ControlAccessible::shownName() const {
    const QString texts = shownTexts();
    // When a toggle shows no text of its own, the label beside it names it.
    return texts.isEmpty() && isToggle(widget()) ? labelBeside(widget()) : texts;
}

QAccessible::State ControlAccessible::state() const {
    return withSelection(ViewAccessible::state(), static_cast<const Control*>(widget()), false);
}

QStringList ControlAccessible::actionNames() const {
    const QStringList names = ViewAccessible::actionNames();
    // A toggle adds the toggle action to the base actions.
    return isToggle(widget()) ? withToggleAction(names) : names;
}

void ControlAccessible::doAction(const QString& actionName) {
    // Every action name goes through pressingFor() before the base class acts on it.
    ViewAccessible::doAction(pressingFor(actionName));
}

bool ControlAccessible::reactsToTap() const {
    const auto* control = static_cast<const Control*>(widget());
    return control->isUserInteractionEnabled() && (control->hasActions() || ViewAccessible::reactsToTap());
}

ImageViewAccessible::ImageViewAccessible(ImageView* imageView)
    : ViewAccessible(imageView, QAccessible::Graphic) {}

} // namespace ui

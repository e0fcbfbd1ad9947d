#pragma once

#include "platform/ui/accessibility/view_accessible.h"

namespace ui {

class Button;
class Control;
class ImageView;
class Label;

// A label reads out its text.
class LabelAccessible : public ViewAccessible {
public:
    explicit LabelAccessible(Label* label);

protected:
    [[nodiscard]] QString shownName() const override;
};

// A button is one pressable item named by its current title; its title label and image are part
// of it, not items of their own. A toggle is a check box (checked while selected) named by the label
// beside it when it has no title. A button that does nothing on a tap is what it shows: its title as
// text, or a picture.
class ButtonAccessible : public ViewAccessible {
public:
    explicit ButtonAccessible(Button* button);

    [[nodiscard]] QAccessible::Role role() const override;
    [[nodiscard]] QAccessible::State state() const override;

protected:
    [[nodiscard]] QString shownName() const override;
    [[nodiscard]] bool reactsToTap() const override;
    [[nodiscard]] bool exposesChildWidget(const QWidget* /*child*/) const override { return false; }
};

// Any other control is a button named by the texts it shows; a toggle is a check box, checked while
// selected, named by the label beside it.
class ControlAccessible : public ViewAccessible {
public:
    explicit ControlAccessible(Control* control);

    [[nodiscard]] QAccessible::Role role() const override;
    [[nodiscard]] QAccessible::State state() const override;
    [[nodiscard]] QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

protected:
    [[nodiscard]] QString shownName() const override;
    [[nodiscard]] bool reactsToTap() const override;
};

// An image is named only by its accessibility label: a picture has no text of its own.
class ImageViewAccessible : public ViewAccessible {
public:
    explicit ImageViewAccessible(ImageView* imageView);
};

} // namespace ui

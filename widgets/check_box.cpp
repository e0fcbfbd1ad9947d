#include "widgets/check_box.h"

#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/accessibility/view_accessible.h"
#include "platform/ui/controls/color.h"
#include "widgets/check_box_style_kit.h"

#include <QAccessible>
#include <utility>

namespace {

// Screen readers see a check box with its ticked state; pressing or toggling it is a tap.
class CheckBoxAccessible : public ui::ViewAccessible {
public:
    explicit CheckBoxAccessible(CheckBox* box)
        : ui::ViewAccessible(box, QAccessible::CheckBox) {}

    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State state = ui::ViewAccessible::state();
        state.checkable = true;
        state.checked = static_cast<CheckBox*>(widget())->isSelected();
        return state;
    }
    [[nodiscard]] QStringList actionNames() const override {
        QStringList names = ui::ViewAccessible::actionNames();
        if (widget()->isEnabled()) {
            names << toggleAction();
        }
        return names;
    }
    void doAction(const QString& actionName) override {
        ui::ViewAccessible::doAction(actionName == toggleAction() ? pressAction() : actionName);
    }

protected:
    [[nodiscard]] bool isPressable() const override { return true; }
};

QAccessibleInterface* checkBoxAccessibleFactory(const QString& /*className*/, QObject* object) {
    if (auto* box = qobject_cast<CheckBox*>(object)) {
        return new CheckBoxAccessible(box);
    }
    return nullptr;
}

// Installed after the layer's own factory, so that it answers first for check boxes.
void installCheckBoxAccessibility() {
    static const bool installed = [] {
        ui::installAccessibility();
        QAccessible::installFactory(checkBoxAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

CheckBox::CheckBox(const QRectF& frame)
    : ui::Control(frame) {
    installCheckBoxAccessibility();
    setBackgroundColor(ui::Color::clearColor());
    addActionForControlEvents([this] { handleImageCheck(); }, ui::ControlEventTouchUpInside);
}

void CheckBox::flipAtTouchDown() {
    _flippedAtTouchDown = true;
    flip();
}

void CheckBox::handleImageCheck() {
    if (!std::exchange(_flippedAtTouchDown, false)) {
        flip();
    }
}

// Every touch ends here, also one that left the box or became a drag.
void CheckBox::mouseReleaseEvent(QMouseEvent* event) {
    ui::Control::mouseReleaseEvent(event);
    _flippedAtTouchDown = false;
}

void CheckBox::flip() {
    setSelected(!isSelected());
    setNeedsDisplay();
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void CheckBox::drawRect(QPainter& painter, const QRectF& rect) {
    ui::Control::drawRect(painter, rect);
    drawCheckBox(painter, bounds(), isSelected());
}

void CheckBox::drawCheckBox(QPainter& painter, const QRectF& frame, bool checked) {
    if (checked) {
        CheckBoxStyleKit::drawCheckBoxCheckedWithFrame(painter, frame);
    } else {
        CheckBoxStyleKit::drawCheckBoxEmptyWithFrame(painter, frame);
    }
}

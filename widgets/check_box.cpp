#include "widgets/check_box.h"

#include "platform/ui/controls/color.h"
#include "widgets/check_box_style_kit.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Screen readers see a check box with its ticked state; pressing it is a tap.
class CheckBoxAccessible : public QAccessibleWidget {
public:
    explicit CheckBoxAccessible(CheckBox* box)
        : QAccessibleWidget(box, QAccessible::CheckBox) {}

    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = box()->isSelected();
        return state;
    }
    [[nodiscard]] QStringList actionNames() const override {
        return {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction()};
    }
    void doAction(const QString& actionName) override {
        if (actionNames().contains(actionName)) {
            box()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        }
    }

private:
    [[nodiscard]] CheckBox* box() const { return static_cast<CheckBox*>(widget()); }
};

QAccessibleInterface* checkBoxAccessibleFactory(const QString& /*className*/, QObject* object) {
    if (auto* box = qobject_cast<CheckBox*>(object)) {
        return new CheckBoxAccessible(box);
    }
    return nullptr;
}

} // namespace

CheckBox::CheckBox(const QRectF& frame)
    : ui::Control(frame) {
    static const bool factoryInstalled = (QAccessible::installFactory(checkBoxAccessibleFactory), true);
    Q_UNUSED(factoryInstalled);
    setBackgroundColor(ui::Color::clearColor());
    addActionForControlEvents([this] { handleImageCheck(); }, ui::ControlEventTouchUpInside);
}

void CheckBox::handleImageCheck() {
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

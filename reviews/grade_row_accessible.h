#pragma once

#include "platform/ui/accessibility/view_accessible.h"

class AppraiseDetailGradeView;

// A grade row on the accessibility bus: one slider named by its title, whose value is the score it
// gives ("4星", "0星" before a star is lit). Increasing and decreasing it light one star more or
// fewer, as the arrow keys do; its stars are not items of their own.
class GradeRowAccessible : public ui::ViewAccessible, public QAccessibleValueInterface {
public:
    explicit GradeRowAccessible(AppraiseDetailGradeView* row);

    [[nodiscard]] QAccessible::Role role() const override;
    [[nodiscard]] QAccessible::State state() const override;
    [[nodiscard]] QString text(QAccessible::Text type) const override;
    [[nodiscard]] void* interface_cast(QAccessible::InterfaceType type) override;

    [[nodiscard]] QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }

    [[nodiscard]] QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    [[nodiscard]] QVariant maximumValue() const override;
    [[nodiscard]] QVariant minimumValue() const override;
    [[nodiscard]] QVariant minimumStepSize() const override;

private:
    [[nodiscard]] AppraiseDetailGradeView* row() const;
};

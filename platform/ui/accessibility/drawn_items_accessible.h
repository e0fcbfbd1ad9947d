#pragma once

#include "platform/ui/accessibility/view_accessible.h"

#include <vector>

namespace ui {

// A view that draws several pressable items itself (segments, tab bar slots): the items have no
// widgets, so each gets an interface of its own, a child of the view's, pressed by a tap on it.
class DrawnItemsAccessible : public ViewAccessible {
public:
    DrawnItemsAccessible(QWidget* widget, QAccessible::Role role, QAccessible::Role itemRole);
    ~DrawnItemsAccessible() override;

    [[nodiscard]] virtual int itemCount() const = 0;
    [[nodiscard]] virtual QString itemName(int index) const = 0;
    [[nodiscard]] virtual bool isItemSelected(int index) const = 0;
    // In the view's own coordinates.
    [[nodiscard]] virtual QRectF itemRect(int index) const = 0;
    // A tap at the item's centre.
    virtual void pressItem(int index);
    // The item's interface, one of the view's children.
    [[nodiscard]] QAccessibleInterface* item(int index) const;

protected:
    [[nodiscard]] QList<QAccessibleInterface*> drawnItems() const override;

private:
    QAccessible::Role _itemRole;
    mutable std::vector<QAccessible::Id> _items;
};

// One drawn item.
class DrawnItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    DrawnItemAccessible(DrawnItemsAccessible* owner, int index, QAccessible::Role role);

    [[nodiscard]] bool isValid() const override;
    [[nodiscard]] QObject* object() const override { return nullptr; }
    [[nodiscard]] QWindow* window() const override { return _owner->window(); }
    [[nodiscard]] QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface* parent() const override { return _owner; }
    [[nodiscard]] QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    [[nodiscard]] QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text /*type*/, const QString& /*text*/) override {}
    [[nodiscard]] QRect rect() const override;
    [[nodiscard]] QAccessible::Role role() const override { return _role; }
    [[nodiscard]] QAccessible::State state() const override;
    [[nodiscard]] void* interface_cast(QAccessible::InterfaceType type) override;

    [[nodiscard]] QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    [[nodiscard]] QStringList keyBindingsForAction(const QString& /*actionName*/) const override {
        return {};
    }

private:
    DrawnItemsAccessible* _owner;
    int _index;
    QAccessible::Role _role;
};

} // namespace ui

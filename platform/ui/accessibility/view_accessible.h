#pragma once

#include "platform/ui/accessibility/accessibility.h"

#include <QAccessibleWidget>
#include <QList>
#include <optional>

namespace ui {

// The accessible side of a view: its role, its name (the accessibility label when one is set, else
// what the view shows, after the text of the label that names its row), a press action that taps it
// when a tap recogniser listens on it, the view's custom actions, and its children on the bus in the
// screen's reading order. A view that reacts to a tap is announced as a button, whatever it shows; a
// view that holds controls is their background, not a button; a layer that holds the keyboard (a card,
// the pad, a menu) is a modal dialog named by its title. Subclasses say what their kind of view shows
// and how it is pressed.
class ViewAccessible : public QAccessibleWidget {
public:
    ViewAccessible(QWidget* widget, QAccessible::Role role);
    ~ViewAccessible() override;
    ViewAccessible(const ViewAccessible&) = delete;
    ViewAccessible& operator=(const ViewAccessible&) = delete;

    // Valid while the widget is, and while its going is told.
    [[nodiscard]] bool isValid() const override;
    // Tells the bus that the view goes, as it leaves the view that held it or is destroyed, so that a
    // listener drops it and what it held of it (its name): Qt tells nothing then. What holds the view
    // and goes with it is told instead.
    void tellGone();

    [[nodiscard]] QAccessible::Role role() const override;
    // What is covered (by a card, an alert, a menu, the album or a bar) is not showing; a layer that
    // holds the keyboard is modal; a view its traits call not enabled is disabled.
    [[nodiscard]] QAccessible::State state() const override;
    [[nodiscard]] QString text(QAccessible::Text type) const override;
    [[nodiscard]] QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override;

    [[nodiscard]] QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    [[nodiscard]] int childCount() const override;
    [[nodiscard]] QAccessibleInterface* child(int index) const override;
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override;

protected:
    // What the view shows, read out when no accessibility label is set; by default, for a view that
    // can be pressed or has actions, the texts of the labels it shows, and for a layer that holds the
    // keyboard, its first text (its title).
    [[nodiscard]] virtual QString shownName() const;
    // The texts of the labels shown inside the view, and the names of the pictures it shows that are
    // drawn of several parts (a row of stars), in tree order; a list inside it reads its own.
    [[nodiscard]] QString shownTexts() const;
    [[nodiscard]] virtual QString shownValue() const { return {}; }
    // Whether a tap does something here; by default, when an enabled tap recogniser listens and the
    // view holds no controls of its own.
    [[nodiscard]] virtual bool reactsToTap() const;
    // Whether a press does what a tap does: the view reacts to a tap and its traits do not say it only
    // shows (a text or a picture that is no button).
    [[nodiscard]] bool isPressable() const;
    // The role its traits give the view (a button, a picture, a text), if they give one.
    [[nodiscard]] std::optional<QAccessible::Role> roleOfTraits() const;
    // Enabled as a widget, and its traits do not say it is not enabled yet.
    [[nodiscard]] bool isEnabledOnBus() const;
    // The press: the view brought clear of the bars over it and tapped where nothing covers it.
    virtual void press();
    // Children on the bus: the child widgets but those left out, then any items drawn by the view.
    [[nodiscard]] virtual bool exposesChildWidget(const QWidget* child) const;
    [[nodiscard]] virtual QList<QAccessibleInterface*> drawnItems() const { return {}; }

    // For a toggle: toggling is offered first while pressing is, and does what pressing does.
    [[nodiscard]] static QStringList withToggleAction(QStringList names);
    [[nodiscard]] static QString pressingFor(const QString& actionName);

private:
    [[nodiscard]] QString ownName() const;

    const QObject* _view;
    QMetaObject::Connection _goneConnection;
    bool _going = false;
    [[nodiscard]] QList<QAccessibleInterface*> children() const;
    [[nodiscard]] QList<AccessibilityCustomAction> customActions() const;
};

// Whether the bus leaves `view` out: it, or a view around it, is hidden from the bus
// (setAccessibilityElementsHidden).
[[nodiscard]] bool isHiddenFromBus(const QWidget* view);

// Whether the bus offers `view` as something to act on: it is not hidden from the bus and offers
// Press or Toggle (a control with an action, a view a tap acts on). A control that does nothing is
// announced as what it shows and offers neither.
[[nodiscard]] bool isPressableOnBus(const QWidget* view);

} // namespace ui

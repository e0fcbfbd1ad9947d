/*
 * Exposes the custom-drawn bar parts to Qt accessibility through a factory that
 * installBarAccessibility registers once. Qt asks the factory for each object: a BarItemButton
 * gets a button interface whose press action calls press(), and a TabBar gets a tab-list
 * interface. The tab list has no widget per tab, so it makes TabAccessible children on demand.
 * Each holds the bar through a QPointer and an item index and reads titles, selection, screen
 * rectangles and taps through the bar. The list registers these children with Qt and releases them
 * when it is destroyed.
 */
#include "platform/ui/core/bar_accessibility.h"

#include "platform/ui/core/bar_item_button.h"
#include "platform/ui/core/tab_bar.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <vector>

namespace ui {

namespace {

class BarButtonAccessible : public QAccessibleWidget {
public:
    explicit BarButtonAccessible(BarItemButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    [[nodiscard]] QStringList actionNames() const override {
        // The press action is listed first, ahead of the widget's own actions.
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            static_cast<BarItemButton*>(widget())->press();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }
};

// One tab of the tab bar: its title, whether it is selected, and a press that taps it.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TabAccessible(TabBar* bar, int index)
        : _bar(bar)
        , _index(index) {}

    // A tab turns invalid when its bar is destroyed or when the items shrink below its index; the
    // other accessors then return empty values.
    [[nodiscard]] bool isValid() const override { return _bar && _index < int(_bar->items().size()); }
    [[nodiscard]] QObject* object() const override { return nullptr; }
    [[nodiscard]] QWindow* window() const override { return _bar ? _bar->window()->windowHandle() : nullptr; }
    [[nodiscard]] QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation /*match*/) const override {
        return {};
    }
    [[nodiscard]] QAccessibleInterface* focusChild() const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface* parent() const override {
        // The bar's own interface, which the factory builds as a TabBarAccessible.
        return QAccessible::queryAccessibleInterface(_bar.data());
    }
    [[nodiscard]] QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    [[nodiscard]] QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name && isValid() ? _bar->items()[size_t(_index)].title() : QString();
    }
    void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}
    [[nodiscard]] QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        // slotRect is in bar coordinates but assistive tools want screen ones: a slot at (80, 0)
        // in a bar whose origin is at (100, 700) on screen reports (180, 700).
        const QRect local = _bar->slotRect(_index).toRect();
        return {_bar->mapToGlobal(local.topLeft()), local.size()};
    }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::PageTab; }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State state;
        state.selectable = true;
        state.selected = isValid() && _bar->selectedIndex() == _index;
        state.invisible = !_bar || !_bar->isVisible();
        return state;
    }
    // Only the action interface is offered, which is how tools find the press action of a tab.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    [[nodiscard]] QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction() && isValid()) {
            _bar->tapItem(_index);
        }
    }
    [[nodiscard]] QStringList keyBindingsForAction(const QString& /*action*/) const override { return {}; }

private:
    QPointer<TabBar> _bar;
    int _index;
};

class TabBarAccessible : public QAccessibleWidget {
public:
    explicit TabBarAccessible(TabBar* bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    // The tabs were registered with Qt, so they are released through Qt by their ids rather than
    // deleted directly.
    ~TabBarAccessible() override {
        for (TabAccessible* tab : _tabs) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(tab));
        }
    }
    TabBarAccessible(const TabBarAccessible&) = delete;
    TabBarAccessible& operator=(const TabBarAccessible&) = delete;

    [[nodiscard]] int childCount() const override { return int(bar()->items().size()); }
    // Tabs are made lazily but in order: asking for child 2 with none made builds 0, 1 and 2, so a
    // tab's position in _tabs always matches its index. Tabs left past a shrunken item count stay
    // cached and report invalid.
    [[nodiscard]] QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        while (int(_tabs.size()) <= index) {
            auto* tab = new TabAccessible(bar(), int(_tabs.size()));
            QAccessible::registerAccessibleInterface(tab);
            _tabs.push_back(tab);
        }
        return _tabs[size_t(index)];
    }
    // Only tabs already made can match, so an index that was never requested gives -1.
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
        for (size_t index = 0; index < _tabs.size(); ++index) {
            if (_tabs[index] == child) {
                return int(index);
            }
        }
        return -1;
    }
    // Maps the screen point into bar coordinates and takes the first slot that contains it; this
    // may create that tab through child().
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override {
        const QPointF local = bar()->mapFromGlobal(QPoint(x, y));
        for (int index = 0; index < childCount(); ++index) {
            if (bar()->slotRect(index).contains(local)) {
                return child(index);
            }
        }
        return nullptr;
    }

private:
    [[nodiscard]] TabBar* bar() const { return static_cast<TabBar*>(widget()); }

    // mutable because the const child() fills it.
    mutable std::vector<TabAccessible*> _tabs;
};

// nullptr leaves every other object to Qt's other factories and built-in interfaces.
QAccessibleInterface* barAccessibleFactory(const QString& /*className*/, QObject* object) {
    if (auto* button = qobject_cast<BarItemButton*>(object)) {
        return new BarButtonAccessible(button);
    }
    if (auto* bar = qobject_cast<TabBar*>(object)) {
        return new TabBarAccessible(bar);
    }
    return nullptr;
}

} // namespace

void installBarAccessibility() {
    // A function-local static runs its initializer once, so repeated calls install no second
    // factory.
    static const bool installed = [] {
        QAccessible::installFactory(barAccessibleFactory);
        return true;
    }();
    static_cast<void>(installed);
}

} // namespace ui

#include "platform/ui/accessibility/view_accessible.h"

#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/accessibility/covered.h"
#include "platform/ui/accessibility/focus_ring.h"
#include "platform/ui/accessibility/label_beside.h"
#include "platform/ui/accessibility/modal_layer.h"
#include "platform/ui/accessibility/reading_order.h"
#include "platform/ui/accessibility/tap.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/tap_gesture_recognizer.h"
#include "platform/ui/controls/text_view.h"
#include "platform/ui/core/view.h"
#include "platform/ui/lists/collection_view.h"
#include "platform/ui/lists/table_view.h"

#include <QApplication>
#include <QChildEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace ui {

namespace {

// The going of an interface's view, told by the interface itself: the widget no longer answers as the
// view it was, so Qt would find no interface for it.
class GoneEvent : public QAccessibleEvent {
public:
    explicit GoneEvent(QAccessibleInterface* accessible)
        : QAccessibleEvent(accessible, QAccessible::ObjectDestroyed) {
        m_object = nullptr;
    }
};

QHash<const QObject*, ViewAccessible*>& interfacesOfViews() {
    static QHash<const QObject*, ViewAccessible*> interfaces;
    return interfaces;
}

// A view the bus knows that is taken out of the view holding it leaves the bus then, while it is still
// the view it was; put back (a screen that shows again), it comes back.
class LeavingViews : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildRemoved || event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (ViewAccessible* known = interfacesOfViews().value(child)) {
                if (event->type() == QEvent::ChildRemoved) {
                    known->tellGone();
                } else if (QAccessible::isActive()) {
                    QAccessibleEvent back(known, QAccessible::ObjectCreated);
                    QAccessible::updateAccessibility(&back);
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

void watchLeavingViews() {
    static const QPointer<LeavingViews> watcher = [] {
        auto* made = new LeavingViews();
        made->setParent(qApp);
        qApp->installEventFilter(made);
        return made;
    }();
    Q_UNUSED(watcher);
}

} // namespace

// The cache of interfaces hears of the widget's going after this connection, so the bus is told first.
ViewAccessible::ViewAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role)
    , _view(widget)
    , _goneConnection(QObject::connect(widget, &QObject::destroyed, [this] { tellGone(); })) {
    interfacesOfViews().insert(_view, this);
    watchLeavingViews();
}

ViewAccessible::~ViewAccessible() {
    QObject::disconnect(_goneConnection);
    interfacesOfViews().remove(_view);
}

bool ViewAccessible::isValid() const {
    return _going ? object() != nullptr : QAccessibleWidget::isValid();
}

void ViewAccessible::tellGone() {
    const QWidget* holder = widget()->parentWidget();
    if (!QAccessible::isActive() || (holder && !qobject_cast<const View*>(holder))) {
        return;
    }
    _going = true;
    GoneEvent gone(this);
    QAccessible::updateAccessibility(&gone);
    _going = false;
}

namespace {

bool hasOwnTapRecognizer(const View* view) {
    const auto recognizers = view->findChildren<TapGestureRecognizer*>(Qt::FindDirectChildrenOnly);
    return std::any_of(recognizers.begin(), recognizers.end(),
                       [view](const TapGestureRecognizer* recognizer) {
                           return recognizer->isEnabled() && recognizer->view() == view;
                       });
}

bool isLayer(const QWidget* widget) {
    const auto* view = qobject_cast<const View*>(widget);
    return view && isModalLayer(view);
}

bool isListOfItsOwn(const QWidget* view) {
    return qobject_cast<const TableView*>(view) || qobject_cast<const CollectionView*>(view);
}

// The texts of the labels shown in `view`, in tree order, and the names of the pictures drawn of
// several parts; what a list inside shows is the list's to read.
void collectShownTexts(const QWidget* view, const QWidget* top, QStringList& texts) {
    for (QObject* object : view->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || !child->isVisibleTo(top) || isListOfItsOwn(child)) {
            continue;
        }
        if (const auto* label = qobject_cast<const Label*>(child)) {
            if (!label->text().trimmed().isEmpty()) {
                texts << label->accessibleText();
            }
        } else if ((accessibilityTraits(child) & AccessibilityTraitImage) != 0 &&
                   !accessibilityLabel(child).isEmpty()) {
            texts << accessibilityLabel(child);
            continue;
        }
        collectShownTexts(child, top, texts);
    }
}

bool liesInList(const QWidget* widget, const QWidget* top) {
    for (const QWidget* parent = widget->parentWidget(); parent && parent != top;
         parent = parent->parentWidget()) {
        if (isListOfItsOwn(parent)) {
            return true;
        }
    }
    return false;
}

// The text of the label shown in `view` that reads first, top to bottom; a button's title is the
// button's, and a row's text the list's.
QString firstShownText(const QWidget* view) {
    QList<const Label*> labels;
    QList<QRect> rects;
    for (const Label* label : view->findChildren<Label*>()) {
        if (label->isVisibleTo(view) && !label->text().trimmed().isEmpty() && !isPartOfControl(label, view) &&
            !liesInList(label, view)) {
            labels << label;
            rects << QRect(label->mapTo(view, QPoint()), label->size());
        }
    }
    const QList<qsizetype> order = readingOrder(rects);
    return order.isEmpty() ? QString() : labels.at(order.first())->accessibleText();
}

// A view that holds controls (buttons, fields, views that take a tap) is the background behind them:
// its own tap ends editing or closes something, and the controls are what a user acts on.
bool holdsControls(const View* view) {
    const QList<View*> inside = view->findChildren<View*>();
    return std::any_of(inside.begin(), inside.end(), [view](const View* each) {
        if (!each->isVisibleTo(view) || !each->isUserInteractionEnabled()) {
            return false;
        }
        const auto* textView = qobject_cast<const TextView*>(each);
        return qobject_cast<const Control*>(each) || (textView && textView->isEditable()) ||
               hasOwnTapRecognizer(each);
    });
}

} // namespace

std::optional<QAccessible::Role> ViewAccessible::roleOfTraits() const {
    const unsigned traits = accessibilityTraits(widget());
    if ((traits & AccessibilityTraitButton) != 0) {
        return QAccessible::PushButton;
    }
    if ((traits & AccessibilityTraitImage) != 0) {
        return QAccessible::Graphic;
    }
    if ((traits & AccessibilityTraitStaticText) != 0) {
        return QAccessible::StaticText;
    }
    return std::nullopt;
}

// A view becomes a window when shown without a superview, and stops being one when added to one. A
// text, picture or panel that reacts to a tap is a button to a listener; a layer that holds the
// keyboard is a dialog.
QAccessible::Role ViewAccessible::role() const {
    if (widget()->isWindow()) {
        return QAccessible::Window;
    }
    if (const std::optional<QAccessible::Role> told = roleOfTraits()) {
        return *told;
    }
    const QAccessible::Role own = QAccessibleWidget::role();
    if (own == QAccessible::Client && isLayer(widget())) {
        return QAccessible::Dialog;
    }
    const bool showsOnly =
        own == QAccessible::Client || own == QAccessible::StaticText || own == QAccessible::Graphic;
    return showsOnly && isPressable() ? QAccessible::PushButton : own;
}

bool ViewAccessible::isEnabledOnBus() const {
    return widget()->isEnabled() && (accessibilityTraits(widget()) & AccessibilityTraitNotEnabled) == 0;
}

QAccessible::State ViewAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (!state.invisible && isCovered(widget())) {
        state.invisible = true;
    }
    if (!isEnabledOnBus()) {
        state.disabled = true;
    }
    if (isLayer(widget())) {
        state.modal = true;
    }
    return state;
}

QString ViewAccessible::shownName() const {
    if (isLayer(widget())) {
        return firstShownText(widget());
    }
    return isPressable() || !customActions().isEmpty() ? shownTexts() : QString();
}

QString ViewAccessible::shownTexts() const {
    QStringList texts;
    collectShownTexts(widget(), widget(), texts);
    return texts.join(QStringLiteral(", "));
}

// A window is named by its title, as the desktop names windows.
QString ViewAccessible::ownName() const {
    if (const QString label = accessibilityLabel(widget()); !label.isEmpty()) {
        return label;
    }
    if (!widget()->accessibleName().isEmpty()) {
        return widget()->accessibleName();
    }
    return widget()->isWindow() && !widget()->windowTitle().isEmpty() ? widget()->windowTitle() : shownName();
}

QString ViewAccessible::text(QAccessible::Text type) const {
    switch (type) {
    case QAccessible::Name:
        if (QWidget* row = accessibilityLabelledBy(widget())) {
            const QString rowName = QAccessible::queryAccessibleInterface(row)->text(QAccessible::Name);
            return QStringList{rowName, ownName()}.join(QLatin1Char(' ')).trimmed();
        }
        return ownName();
    case QAccessible::Value:
        return shownValue();
    case QAccessible::Description:
        if (const QString hint = accessibilityHint(widget()); !hint.isEmpty()) {
            return hint;
        }
        return QAccessibleWidget::text(type);
    default:
        return QAccessibleWidget::text(type);
    }
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
ViewAccessible::relations(QAccessible::Relation match) const {
    auto related = QAccessibleWidget::relations(match);
    QWidget* row = accessibilityLabelledBy(widget());
    if (row && (match & QAccessible::Label) != 0) {
        related.append({QAccessible::queryAccessibleInterface(row), QAccessible::Label});
    }
    return related;
}

// A recogniser acts only on a view that takes touches.
bool ViewAccessible::reactsToTap() const {
    const auto* view = qobject_cast<const View*>(widget());
    return view && view->isUserInteractionEnabled() && hasOwnTapRecognizer(view) && !holdsControls(view);
}

bool ViewAccessible::isPressable() const {
    const unsigned traits = accessibilityTraits(widget());
    const bool onlyShows = (traits & (AccessibilityTraitImage | AccessibilityTraitStaticText)) != 0 &&
                           (traits & AccessibilityTraitButton) == 0;
    return !onlyShows && reactsToTap();
}

void ViewAccessible::press() {
    pressView(widget());
}

QList<AccessibilityCustomAction> ViewAccessible::customActions() const {
    const auto* view = qobject_cast<const View*>(widget());
    return view && isEnabledOnBus() ? accessibilityCustomActions(view) : QList<AccessibilityCustomAction>();
}

QStringList ViewAccessible::actionNames() const {
    QStringList names;
    if (isEnabledOnBus() && isPressable()) {
        names << pressAction();
    }
    for (const AccessibilityCustomAction& action : customActions()) {
        names << action.name;
    }
    return names + QAccessibleWidget::actionNames();
}

void ViewAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction()) {
        if (isEnabledOnBus() && isPressable()) {
            press();
        }
        return;
    }
    for (const AccessibilityCustomAction& action : customActions()) {
        if (action.name == actionName) {
            action.handler();
            return;
        }
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList ViewAccessible::withToggleAction(QStringList names) {
    if (names.contains(pressAction())) {
        names.prepend(toggleAction());
    }
    return names;
}

QString ViewAccessible::pressingFor(const QString& actionName) {
    return actionName == toggleAction() ? pressAction() : actionName;
}

// The keyboard's focus ring only draws over the view it marks.
bool ViewAccessible::exposesChildWidget(const QWidget* child) const {
    return !child->isWindow() && !qobject_cast<const FocusRing*>(child);
}

// Children are read as the screen shows them, not in the order they were added. A picture or a text
// its traits make of the view reads as one.
QList<QAccessibleInterface*> ViewAccessible::children() const {
    if ((accessibilityTraits(widget()) & (AccessibilityTraitImage | AccessibilityTraitStaticText)) != 0) {
        return {};
    }
    QList<QAccessibleInterface*> found;
    for (QObject* object : widget()->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || !exposesChildWidget(child) || accessibilityElementsHidden(child)) {
            continue;
        }
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(child)) {
            found << accessible;
        }
    }
    found += drawnItems();
    QList<QRect> rects;
    rects.reserve(found.size());
    for (QAccessibleInterface* each : found) {
        const auto* shown = qobject_cast<const QWidget*>(each->object());
        rects << (!shown || shown->isVisible() ? each->rect() : QRect());
    }
    QList<QAccessibleInterface*> ordered;
    ordered.reserve(found.size());
    for (const qsizetype index : readingOrder(rects)) {
        ordered << found[index];
    }
    return ordered;
}

bool isHiddenFromBus(const QWidget* view) {
    for (; view; view = view->parentWidget()) {
        if (accessibilityElementsHidden(view)) {
            return true;
        }
    }
    return false;
}

bool isPressableOnBus(const QWidget* view) {
    if (isHiddenFromBus(view)) {
        return false;
    }
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(view));
    QAccessibleActionInterface* actions = accessible ? accessible->actionInterface() : nullptr;
    if (!actions) {
        return false;
    }
    const QStringList names = actions->actionNames();
    return names.contains(QAccessibleActionInterface::pressAction()) ||
           names.contains(QAccessibleActionInterface::toggleAction());
}

int ViewAccessible::childCount() const {
    return int(children().size());
}

QAccessibleInterface* ViewAccessible::child(int index) const {
    return children().value(index);
}

int ViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return int(children().indexOf(const_cast<QAccessibleInterface*>(child)));
}

} // namespace ui

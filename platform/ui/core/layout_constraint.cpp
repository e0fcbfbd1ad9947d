/*
 * Builds constraints and installs them. make() fills a constraint that refers to its items only
 * weakly. setActive puts it in the constraint list of the nearest view its items share and hands
 * it to that view's engine; deactivating undoes both steps. While an engine holds the constraint,
 * changes to the constant or priority are passed on to it, and description() renders the
 * constraint for log lines.
 */
#include "platform/ui/core/layout_constraint.h"

#include "platform/foundation/log.h"
#include "platform/ui/core/layout_engine.h"

#include <algorithm>

namespace ui {

namespace {

// An item hands out a weak reference to a cell that holds its pointer. Once the cell is gone the
// lock fails and the item reads as nullptr.
LayoutItem* lockItem(const std::weak_ptr<LayoutItem*>& reference) {
    const std::shared_ptr<LayoutItem*> item = reference.lock();
    return item ? *item : nullptr;
}

// A guide is placed by its layout parent, so that view stands in for the guide when an ancestor is
// looked for.
View* viewOf(LayoutItem* item) {
    if (auto* view = dynamic_cast<View*>(item)) {
        return view;
    }
    return item ? item->layoutParent() : nullptr;
}

// The kind is the view's class name, or "guide" for an item that is not a view. The name is the
// object name, or the item's address in hex when there is none.
QString itemName(LayoutItem* item) {
    if (!item) {
        return QStringLiteral("nothing");
    }
    const View* view = dynamic_cast<View*>(item);
    const QString kind =
        view ? QString::fromLatin1(view->metaObject()->className()) : QStringLiteral("guide");
    const QString name = view && !view->objectName().isEmpty() ? view->objectName() : QString();
    return QStringLiteral("%1(%2)").arg(kind, name.isEmpty() ? QString::number(quintptr(item), 16) : name);
}

QString attributeName(LayoutAttribute attribute) {
    // The names follow the enum's order; NotAnAttribute, at index 0, gives an empty string.
    static const char* const kNames[] = {"",         "left",  "right",  "top",     "bottom",  "leading",
                                         "trailing", "width", "height", "centerX", "centerY", "baseline"};
    return QString::fromLatin1(kNames[static_cast<int>(attribute)]);
}

} // namespace

ConstraintPtr LayoutConstraint::make(LayoutAnchor first, LayoutRelation relation, LayoutAnchor second,
                                     double multiplier, double constant) {
    ConstraintPtr constraint(new LayoutConstraint());
    // _self lets the constraint later hand out shared owners of itself, which is what a view's
    // list stores.
    constraint->_self = constraint;
    if (first.item) {
        constraint->_firstItem = first.item->weakReference();
    }
    if (second.item) {
        constraint->_secondItem = second.item->weakReference();
        constraint->_hasSecondItem = true;
    }
    constraint->_firstAttribute = first.attribute;
    // With no second item, the second attribute is reset whatever the anchor carried.
    constraint->_secondAttribute = second.item ? second.attribute : LayoutAttribute::NotAnAttribute;
    constraint->_relation = relation;
    constraint->_multiplier = multiplier;
    constraint->_constant = constant;
    return constraint;
}

LayoutConstraint::~LayoutConstraint() = default;

void LayoutConstraint::activateConstraints(const Constraints& constraints) {
    for (const ConstraintPtr& constraint : constraints) {
        constraint->setActive(true);
    }
}

void LayoutConstraint::deactivateConstraints(const Constraints& constraints) {
    for (const ConstraintPtr& constraint : constraints) {
        constraint->setActive(false);
    }
}

LayoutItem* LayoutConstraint::firstItem() const {
    return lockItem(_firstItem);
}

LayoutItem* LayoutConstraint::secondItem() const {
    return lockItem(_secondItem);
}

void LayoutConstraint::setConstant(double constant) {
    _constant = constant;
    if (_engine) {
        _engine->constraintChanged(this);
    }
}

void LayoutConstraint::setPriority(double priority) {
    _priority = priority;
    if (_engine) {
        _engine->constraintChanged(this);
    }
}

void LayoutConstraint::setActive(bool active) {
    // Activating an active constraint, or deactivating an inactive one, does nothing.
    if (active == isActive()) {
        return;
    }
    if (!active) {
        // Held across the erase: the view's list may be the last owner, and dropping it would
        // destroy this constraint in the middle of the call.
        const ConstraintPtr keep = self();
        if (_engine) {
            _engine->removeConstraint(this);
        }
        Constraints& installed = _installedOn->_constraints;
        installed.erase(std::remove(installed.begin(), installed.end(), keep), installed.end());
        _installedOn = nullptr;
        return;
    }
    View* ancestor = commonAncestor();
    if (!ancestor) {
        foundation::log(QStringLiteral("Unable to install the constraint %1: its items share no view.")
                            .arg(description()));
        return;
    }
    // _installedOn is set before the engine sees the constraint. The engine takes the installed
    // view as the ancestor and builds nothing for a constraint that has none.
    _installedOn = ancestor;
    ancestor->_constraints.push_back(self());
    ancestor->engine()->addConstraint(this);
}

// Walks up from the first item's view and returns the first view that has the second item's view
// below it. With a single item, that item's view is the answer. A second item that has gone yields
// nullptr, and the constraint then stays inactive.
View* LayoutConstraint::commonAncestor() const {
    View* first = viewOf(firstItem());
    if (!first || !_hasSecondItem) {
        return first;
    }
    View* second = viewOf(secondItem());
    if (!second) {
        return nullptr;
    }
    for (View* candidate = first; candidate; candidate = candidate->superview()) {
        if (second->isDescendantOfView(candidate)) {
            return candidate;
        }
    }
    return nullptr;
}

QString LayoutConstraint::description() const {
    // The relation symbols are in the enum's order. A line reads first.attr op second.attr *
    // multiplier + constant @priority.
    static const char* const kRelations[] = {"<=", "==", ">="};
    QString text = QStringLiteral("%1.%2 %3 ")
                       .arg(itemName(firstItem()), attributeName(_firstAttribute),
                            QString::fromLatin1(kRelations[static_cast<int>(_relation)]));
    if (_hasSecondItem) {
        text += QStringLiteral("%1.%2 * %3 + ")
                    .arg(itemName(secondItem()), attributeName(_secondAttribute))
                    .arg(_multiplier);
    }
    return text + QStringLiteral("%1 @%2").arg(_constant).arg(_priority);
}

} // namespace ui

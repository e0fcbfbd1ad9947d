#pragma once

#include "platform/ui/core/layout_item.h"
#include "platform/ui/core/view.h"

#include <QString>
#include <memory>

namespace ui {

enum class LayoutRelation { LessThanOrEqual, Equal, GreaterThanOrEqual };

// firstItem.firstAttribute  relation  secondItem.secondAttribute * multiplier + constant, at a priority.
// Made inactive; activating it installs it on the nearest common ancestor of its items. Held as a
// shared object (ConstraintPtr) so sets can be kept and installed again later.
class LayoutConstraint {
public:
    // `second` without an item makes a constant (a fixed width or height).
    static ConstraintPtr make(LayoutAnchor first, LayoutRelation relation, LayoutAnchor second = {},
                              double multiplier = 1, double constant = 0);
    ~LayoutConstraint();
    LayoutConstraint(const LayoutConstraint&) = delete;
    LayoutConstraint& operator=(const LayoutConstraint&) = delete;

    // Activate or deactivate each constraint of a set.
    static void activateConstraints(const Constraints& constraints);
    static void deactivateConstraints(const Constraints& constraints);

    // nullptr once the item is gone.
    [[nodiscard]] LayoutItem* firstItem() const;
    [[nodiscard]] LayoutItem* secondItem() const;
    [[nodiscard]] LayoutAttribute firstAttribute() const { return _firstAttribute; }
    [[nodiscard]] LayoutAttribute secondAttribute() const { return _secondAttribute; }
    [[nodiscard]] LayoutRelation relation() const { return _relation; }
    [[nodiscard]] double multiplier() const { return _multiplier; }

    [[nodiscard]] double constant() const { return _constant; }
    // Takes effect in the next layout pass without rebuilding the layout.
    void setConstant(double constant);
    [[nodiscard]] double priority() const { return _priority; }
    void setPriority(double priority);

    [[nodiscard]] bool isActive() const { return _installedOn != nullptr; }
    void setActive(bool active);
    // The view it is installed on while active.
    [[nodiscard]] View* installedOn() const { return _installedOn; }

    // For log lines when a constraint cannot be satisfied.
    [[nodiscard]] QString description() const;

private:
    friend class LayoutEngine;
    friend class MadeConstraints;
    friend class View;

    LayoutConstraint() = default;
    [[nodiscard]] View* commonAncestor() const;
    [[nodiscard]] ConstraintPtr self() const { return _self.lock(); }

    std::weak_ptr<LayoutConstraint> _self;
    std::weak_ptr<LayoutItem*> _firstItem;
    std::weak_ptr<LayoutItem*> _secondItem;
    bool _hasSecondItem = false;
    LayoutAttribute _firstAttribute = LayoutAttribute::NotAnAttribute;
    LayoutAttribute _secondAttribute = LayoutAttribute::NotAnAttribute;
    LayoutRelation _relation = LayoutRelation::Equal;
    double _multiplier = 1;
    double _constant = 0;
    double _priority = kLayoutPriorityRequired;
    View* _installedOn = nullptr;
    LayoutEngine* _engine = nullptr; // the engine of its hierarchy while active
};

} // namespace ui

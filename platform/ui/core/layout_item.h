#pragma once

#include <memory>

namespace ui {

class View;
class LayoutItem;

enum class Axis { Horizontal, Vertical };

// Layout priorities run from 1 to 1000; 1000 is required.
inline constexpr double kLayoutPriorityRequired = 1000;
inline constexpr double kLayoutPriorityDefaultHigh = 750;
inline constexpr double kLayoutPriorityDefaultLow = 250;
inline constexpr double kLayoutPriorityFittingSizeLevel = 50;

enum class LayoutAttribute {
    NotAnAttribute,
    Left,
    Right,
    Top,
    Bottom,
    Leading,
    Trailing,
    Width,
    Height,
    CenterX,
    CenterY,
    Baseline,
};

// One attribute of one item: what a constraint's side refers to.
struct LayoutAnchor {
    LayoutItem* item = nullptr;
    LayoutAttribute attribute = LayoutAttribute::NotAnAttribute;
};

// Something constraints can refer to: a view, or a layout guide of a view controller. Its frame lies
// in the bounds of its layout parent (the superview of a view, the owning view of a guide).
class LayoutItem {
public:
    LayoutItem() = default;
    LayoutItem(const LayoutItem&) = delete;
    LayoutItem& operator=(const LayoutItem&) = delete;
    virtual ~LayoutItem() = default;

    [[nodiscard]] virtual View* layoutParent() const = 0;
    // Empties when the item is destroyed; constraints hold their items through it.
    [[nodiscard]] std::weak_ptr<LayoutItem*> weakReference() const { return _self; }

    [[nodiscard]] LayoutAnchor left() { return {this, LayoutAttribute::Left}; }
    [[nodiscard]] LayoutAnchor right() { return {this, LayoutAttribute::Right}; }
    [[nodiscard]] LayoutAnchor top() { return {this, LayoutAttribute::Top}; }
    [[nodiscard]] LayoutAnchor bottom() { return {this, LayoutAttribute::Bottom}; }
    [[nodiscard]] LayoutAnchor leading() { return {this, LayoutAttribute::Leading}; }
    [[nodiscard]] LayoutAnchor trailing() { return {this, LayoutAttribute::Trailing}; }
    [[nodiscard]] LayoutAnchor widthAnchor() { return {this, LayoutAttribute::Width}; }
    [[nodiscard]] LayoutAnchor heightAnchor() { return {this, LayoutAttribute::Height}; }
    [[nodiscard]] LayoutAnchor centerX() { return {this, LayoutAttribute::CenterX}; }
    [[nodiscard]] LayoutAnchor centerY() { return {this, LayoutAttribute::CenterY}; }
    [[nodiscard]] LayoutAnchor baseline() { return {this, LayoutAttribute::Baseline}; }

private:
    std::shared_ptr<LayoutItem*> _self = std::make_shared<LayoutItem*>(this);
};

} // namespace ui

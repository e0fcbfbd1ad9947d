#pragma once

#include "platform/ui/core/layout_constraint.h"
#include "platform/ui/core/view.h"

#include <QHash>
#include <QList>
#include <QSizeF>
#include <functional>
#include <variant>
#include <vector>

namespace ui {

class ConstraintMaker;

// What the constraints just made are tuned with: `.offset(20)`, `.priority(999)`, `.constraint()`.
class MadeConstraints {
public:
    MadeConstraints(Constraints* constraints, size_t begin, size_t end)
        : _constraints(constraints)
        , _begin(begin)
        , _end(end) {}

    // Adds to every constant.
    MadeConstraints& offset(double offset);
    // Moves edges inwards: added to left, top and leading, taken from right, bottom and trailing.
    MadeConstraints& inset(double inset);
    MadeConstraints& multipliedBy(double multiplier);
    MadeConstraints& priority(double priority);
    // The first constraint made (the one to keep for a later constant change).
    [[nodiscard]] ConstraintPtr constraint() const;
    [[nodiscard]] Constraints constraints() const;

private:
    Constraints* _constraints;
    size_t _begin;
    size_t _end;
};

// One attribute (or a group: edges, size, center) of the view being constrained.
class MakerAttribute {
public:
    // A view or guide (the same attributes of it), an anchor, a number (a size, or an offset from the
    // superview's same edge), or a size.
    using Target = std::variant<LayoutItem*, LayoutAnchor, double, QSizeF>;

    MakerAttribute(ConstraintMaker* maker, std::vector<LayoutAttribute> attributes)
        : _maker(maker)
        , _attributes(std::move(attributes)) {}

    template <class T> MadeConstraints equalTo(const T& target) {
        return make(LayoutRelation::Equal, targetOf(target));
    }
    template <class T> MadeConstraints greaterThanOrEqualTo(const T& target) {
        return make(LayoutRelation::GreaterThanOrEqual, targetOf(target));
    }
    template <class T> MadeConstraints lessThanOrEqualTo(const T& target) {
        return make(LayoutRelation::LessThanOrEqual, targetOf(target));
    }

private:
    static Target targetOf(LayoutItem* item) { return item; }
    static Target targetOf(const LayoutAnchor& anchor) { return anchor; }
    static Target targetOf(double value) { return value; }
    static Target targetOf(int value) { return double(value); }
    static Target targetOf(const QSizeF& size) { return size; }
    MadeConstraints make(LayoutRelation relation, const Target& target);

    ConstraintMaker* _maker;
    std::vector<LayoutAttribute> _attributes;
};

// The builder makeConstraints hands to its block.
class ConstraintMaker {
public:
    explicit ConstraintMaker(View* view);
    ConstraintMaker(const ConstraintMaker&) = delete;
    ConstraintMaker& operator=(const ConstraintMaker&) = delete;

    [[nodiscard]] View* view() const { return _view; }
    [[nodiscard]] Constraints& constraints() { return _constraints; }

    MakerAttribute left{this, {LayoutAttribute::Left}};
    MakerAttribute right{this, {LayoutAttribute::Right}};
    MakerAttribute top{this, {LayoutAttribute::Top}};
    MakerAttribute bottom{this, {LayoutAttribute::Bottom}};
    MakerAttribute leading{this, {LayoutAttribute::Leading}};
    MakerAttribute trailing{this, {LayoutAttribute::Trailing}};
    MakerAttribute width{this, {LayoutAttribute::Width}};
    MakerAttribute height{this, {LayoutAttribute::Height}};
    MakerAttribute centerX{this, {LayoutAttribute::CenterX}};
    MakerAttribute centerY{this, {LayoutAttribute::CenterY}};
    MakerAttribute baseline{this, {LayoutAttribute::Baseline}};
    MakerAttribute edges{
        this, {LayoutAttribute::Top, LayoutAttribute::Left, LayoutAttribute::Bottom, LayoutAttribute::Right}};
    MakerAttribute size{this, {LayoutAttribute::Width, LayoutAttribute::Height}};
    MakerAttribute center{this, {LayoutAttribute::CenterX, LayoutAttribute::CenterY}};

private:
    View* _view;
    Constraints _constraints;
};

// Makes the constraints the block describes for `view`, installs them and answers them. The view is
// laid out by constraints from then on (its hand-set frame no longer binds it).
Constraints makeConstraints(View* view, const std::function<void(ConstraintMaker&)>& block);
// The same without installing them: for sets kept in a property and installed later.
Constraints prepareConstraints(View* view, const std::function<void(ConstraintMaker&)>& block);

// Lines views up along an axis: `spacing` between neighbours and `insetSpacing` at both ends of their
// superview, equal lengths along the axis when `matchedSizes`, and the `alignment` attribute (e.g.
// CenterY) of each equal to the first view's. Installed and answered.
Constraints distributeViews(const QList<View*>& views, Axis axis, double spacing, double insetSpacing,
                            bool matchedSizes, LayoutAttribute alignment = LayoutAttribute::NotAnAttribute);

// Constraints from a visual format ("H:|-(20)-[a(==30@750)]-[b(>=80)]|"), not installed. The standard
// spacing "-" is kStandardSpacing; metrics name numbers used in the format.
inline constexpr double kStandardSpacing = 8;
Constraints constraintsWithVisualFormat(const QString& format, const QHash<QString, View*>& views,
                                        const QHash<QString, double>& metrics = {});

} // namespace ui

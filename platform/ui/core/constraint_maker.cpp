/*
 * Turns a block of attribute calls on one view into layout constraints, and also builds sets of
 * constraints that line several views up. A ConstraintMaker owns the list of constraints. Each
 * MakerAttribute adds one constraint per attribute it covers and returns a MadeConstraints, which
 * holds that list and the index range just added, so the tuning calls edit those constraints in
 * place. makeConstraints and distributeViews activate what they build, while prepareConstraints
 * hands it back inactive. Each view passed in is switched to constraint layout first.
 */
#include "platform/ui/core/constraint_maker.h"

#include "platform/foundation/log.h"

namespace ui {

namespace {

// These are the edges whose inset is subtracted rather than added.
bool isTrailingSide(LayoutAttribute attribute) {
    return attribute == LayoutAttribute::Right || attribute == LayoutAttribute::Bottom ||
           attribute == LayoutAttribute::Trailing;
}

// Width and height have no edge to move, so inset leaves them as they are.
bool isSize(LayoutAttribute attribute) {
    return attribute == LayoutAttribute::Width || attribute == LayoutAttribute::Height;
}

} // namespace

// MadeConstraints --------------------------------------------------------------------------------------

MadeConstraints& MadeConstraints::offset(double offset) {
    // Edits the constraints in place. If one is already active, setConstant passes the change on
    // to its engine.
    for (size_t i = _begin; i < _end; ++i) {
        (*_constraints)[i]->setConstant((*_constraints)[i]->constant() + offset);
    }
    return *this;
}

// Example: edges.equalTo(0).inset(10) gives top +10, left +10, bottom -10 and right -10, which
// puts the view 10 inside its superview on every side.
MadeConstraints& MadeConstraints::inset(double inset) {
    for (size_t i = _begin; i < _end; ++i) {
        const ConstraintPtr& constraint = (*_constraints)[i];
        if (!isSize(constraint->firstAttribute())) {
            constraint->setConstant(constraint->constant() +
                                    (isTrailingSide(constraint->firstAttribute()) ? -inset : inset));
        }
    }
    return *this;
}

// With a second item the multiplier scales that item. A constraint with only a constant has its
// constant scaled instead: width.equalTo(100).multipliedBy(0.5) ends at 50.
MadeConstraints& MadeConstraints::multipliedBy(double multiplier) {
    for (size_t i = _begin; i < _end; ++i) {
        LayoutConstraint& constraint = *(*_constraints)[i];
        if (constraint._hasSecondItem) {
            constraint._multiplier = multiplier;
        } else {
            constraint.setConstant(constraint.constant() * multiplier);
        }
    }
    return *this;
}

MadeConstraints& MadeConstraints::priority(double priority) {
    for (size_t i = _begin; i < _end; ++i) {
        (*_constraints)[i]->setPriority(priority);
    }
    return *this;
}

// Returns nullptr when nothing was made, for example when an offset from the superview was asked
// of a view that has none.
ConstraintPtr MadeConstraints::constraint() const {
    return _begin < _end ? (*_constraints)[_begin] : nullptr;
}

Constraints MadeConstraints::constraints() const {
    return {_constraints->begin() + std::ptrdiff_t(_begin), _constraints->begin() + std::ptrdiff_t(_end)};
}

// MakerAttribute ---------------------------------------------------------------------------------------

MadeConstraints MakerAttribute::make(LayoutRelation relation, const Target& target) {
    // The range starts at the current end of the maker's list, so a MadeConstraints covers only
    // this call's constraints. Indices stay valid while later calls grow the list, which iterators
    // would not. The MadeConstraints must not outlive the maker.
    View* view = _maker->view();
    Constraints& made = _maker->constraints();
    const size_t begin = made.size();
    for (size_t index = 0; index < _attributes.size(); ++index) {
        const LayoutAttribute attribute = _attributes[index];
        const LayoutAnchor first{view, attribute};
        // A whole item pairs each attribute with the same attribute of that item, so
        // edges.equalTo(other) makes four constraints.
        if (const auto* item = std::get_if<LayoutItem*>(&target)) {
            made.push_back(LayoutConstraint::make(first, relation, {*item, attribute}));
        } else if (const auto* anchor = std::get_if<LayoutAnchor>(&target)) {
            made.push_back(LayoutConstraint::make(first, relation, *anchor));
        } else if (const auto* size = std::get_if<QSizeF>(&target)) {
            // Height takes the size's height; Width, and any other attribute, takes its width.
            const double constant = attribute == LayoutAttribute::Height ? size->height() : size->width();
            made.push_back(LayoutConstraint::make(first, relation, {}, 1, constant));
        } else {
            // A bare number is a fixed length for width and height, and an offset from the
            // superview's same attribute for the rest. Without a superview the request is logged
            // and skipped, which leaves the returned range shorter.
            const double constant = std::get<double>(target);
            if (isSize(attribute)) {
                made.push_back(LayoutConstraint::make(first, relation, {}, 1, constant));
            } else if (View* superview = view->superview()) {
                made.push_back(LayoutConstraint::make(first, relation, {superview, attribute}, 1, constant));
            } else {
                foundation::log(
                    QStringLiteral("A constraint to the superview was asked of a view without one."));
            }
        }
    }
    return {&made, begin, made.size()};
}

// Builders ---------------------------------------------------------------------------------------------

ConstraintMaker::ConstraintMaker(View* view)
    : _view(view) {}

Constraints prepareConstraints(View* view, const std::function<void(ConstraintMaker&)>& block) {
    // The view leaves autoresizing before the block runs, so its hand-set frame is no longer
    // turned into required constraints that would fight the ones made here.
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    ConstraintMaker maker(view);
    block(maker);
    return maker.constraints();
}

Constraints makeConstraints(View* view, const std::function<void(ConstraintMaker&)>& block) {
    Constraints constraints = prepareConstraints(view, block);
    LayoutConstraint::activateConstraints(constraints);
    return constraints;
}

Constraints distributeViews(const QList<View*>& views, Axis axis, double spacing, double insetSpacing,
                            bool matchedSizes, LayoutAttribute alignment) {
    // An empty list, or a first view not yet in a superview, gives an empty set with nothing
    // installed. The first view's superview is used as the superview of all of them.
    if (views.isEmpty() || !views.front()->superview()) {
        return {};
    }
    const bool horizontal = axis == Axis::Horizontal;
    const LayoutAttribute leadingEdge = horizontal ? LayoutAttribute::Leading : LayoutAttribute::Top;
    const LayoutAttribute trailingEdge = horizontal ? LayoutAttribute::Trailing : LayoutAttribute::Bottom;
    const LayoutAttribute length = horizontal ? LayoutAttribute::Width : LayoutAttribute::Height;
    View* superview = views.front()->superview();
    Constraints constraints;
    const auto add = [&](LayoutAnchor first, LayoutAnchor second, double constant) {
        constraints.push_back(LayoutConstraint::make(first, LayoutRelation::Equal, second, 1, constant));
    };
    for (qsizetype index = 0; index < views.size(); ++index) {
        View* view = views[index];
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        if (index == 0) {
            add({view, leadingEdge}, {superview, leadingEdge}, insetSpacing);
        } else {
            add({view, leadingEdge}, {views[index - 1], trailingEdge}, spacing);
            if (matchedSizes) {
                // Every view's length is matched to the first view's, so the sizes are equal
                // without any view being pinned to a number.
                add({view, length}, {views.front(), length}, 0);
            }
        }
        // The first view is the reference, so only the views after it get the alignment
        // constraint.
        if (index > 0 && alignment != LayoutAttribute::NotAnAttribute) {
            add({view, alignment}, {views.front(), alignment}, 0);
        }
    }
    // Example: three views across, spacing 8, inset 16. This gives a.leading = super.leading + 16,
    // b.leading = a.trailing + 8, c.leading = b.trailing + 8 and super.trailing = c.trailing + 16.
    // Matched sizes and an alignment add four more, eight in all.
    add({superview, trailingEdge}, {views.back(), trailingEdge}, insetSpacing);
    LayoutConstraint::activateConstraints(constraints);
    return constraints;
}

} // namespace ui

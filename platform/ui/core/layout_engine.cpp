/*
 * Keeps one hierarchy's active constraints in a linear constraint solver and writes the solved
 * frames back to the views. Each item a constraint touches gets a reference-counted Node. The Node
 * holds solver variables for the item's position in its layout parent, its size and its content
 * size, along with the constraints the item brings of its own. Each active constraint gets an
 * Entry, which holds its solver form and the items and content edges it holds on to. A change only
 * marks the engine dirty and schedules a pass on the root. solve() then syncs nodes, reads the
 * solution, repeats while height-for-width sizes move, and sets frames starting with the outer
 * views.
 */
#include "platform/ui/core/layout_engine.h"

#include "platform/foundation/log.h"
#include "platform/ui/core/layout_constraint.h"
#include "platform/ui/core/layout_guide.h"
#include "platform/ui/core/view.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// A height that depends on the width needs one more solve after the width is known; a few settle it.
constexpr int kMaxHeightForWidthRounds = 4;
// A solved width within 0.01 of the width a height was measured at does not cause the height to be
// asked for again.
constexpr double kWidthTolerance = 0.01;
// Content that no constraint sizes fills its view's frame, below every other wish.
constexpr double kContentFillsFramePriority = 1;
// Content filling the frame, and a hand-set frame or an intrinsic size.
constexpr std::size_t kMostOwnConstraints = 6;

// Equal maps to the solver's Equal, as does any value the switch does not name.
layout::Relation solverRelation(LayoutRelation relation) {
    switch (relation) {
    case LayoutRelation::LessThanOrEqual:
        return layout::Relation::LessOrEqual;
    case LayoutRelation::GreaterThanOrEqual:
        return layout::Relation::GreaterOrEqual;
    case LayoutRelation::Equal:
        break;
    }
    return layout::Relation::Equal;
}

// A priority outside the solver's range is pulled into it: 0 becomes 1, and anything above
// required becomes required.
double solverPriority(double priority) {
    return std::clamp(priority, 1.0, layout::kPriorityRequired);
}

} // namespace

// Constraints still pointing at this engine are detached, so a later setConstant or setPriority on
// them no longer calls into it. Constraints that a measuring engine only borrowed keep pointing at
// their own hierarchy's engine.
LayoutEngine::~LayoutEngine() {
    for (auto& [constraint, entry] : _entries) {
        if (constraint->_engine == this) {
            constraint->_engine = nullptr;
        }
    }
}

void LayoutEngine::addConstraint(LayoutConstraint* constraint) {
    if (_discarding) {
        return;
    }
    // A constraint the engine already holds is not added twice.
    auto [it, inserted] = _entries.try_emplace(constraint);
    if (!inserted) {
        return;
    }
    // A measuring engine borrows the hierarchy's constraints without claiming them, so their
    // changes keep going to the engine they are installed with.
    if (!_measuring) {
        constraint->_engine = this;
    }
    // Retains the nodes the constraint touches even when the solver rejects it. The entry then has
    // no solver form, but it still releases those nodes on removal.
    addSolved(constraint, it->second);
    markDirty();
}

void LayoutEngine::removeConstraint(LayoutConstraint* constraint) {
    const auto it = _entries.find(constraint);
    if (it == _entries.end()) {
        return;
    }
    // While discarding, the solver work and the releases are skipped; the entry is still dropped
    // and the constraint detached.
    if (!_discarding) {
        removeSolved(it->second);
    }
    _entries.erase(it);
    if (constraint->_engine == this) {
        constraint->_engine = nullptr;
    }
    markDirty();
}

// Replaces the one solver constraint; the items stay retained so their nodes are kept. Only a new
// constant moves in place, without rebuilding the solver's rows.
void LayoutEngine::constraintChanged(LayoutConstraint* constraint) {
    const auto it = _entries.find(constraint);
    if (it == _entries.end() || _discarding) {
        return;
    }
    Entry& entry = it->second;
    if (replaceConstant(constraint, entry)) {
        markDirty();
        return;
    }
    if (entry.solved) {
        _solver.removeConstraint(*entry.solved);
        entry.solved.reset();
    }
    // The old items are released only after the rebuild has retained them again. That way a node
    // used by both versions never reaches zero and so keeps its variables and its own constraints.
    const auto previous = std::move(entry.retained);
    entry.retained.clear();
    releaseContentEdges(entry);
    addSolved(constraint, entry);
    for (LayoutItem* item : previous) {
        release(item);
    }
    markDirty();
}

// Synced at once: a constraint added next must meet the item's new own constraints, not its old ones.
void LayoutEngine::itemChanged(LayoutItem* item) {
    const auto it = _nodes.find(item);
    if (it == _nodes.end() || _discarding) {
        return;
    }
    syncNode(it->second);
    markDirty();
}

bool LayoutEngine::solve() {
    // Returns false when nothing has changed since the last solve, or while discarding.
    if (!_dirty || _discarding) {
        return false;
    }
    // Each round syncs the nodes that need new own constraints, reads the solution into the
    // variables, and checks height-for-width views against their solved widths. Example: a label
    // measured at a frame width of 320 solves to 200, so the next round asks its height at 200.
    // The loop stops once no width moves, or after 4 rounds.
    for (int round = 0; round < kMaxHeightForWidthRounds; ++round) {
        syncDirtyNodes();
        _solver.updateVariables();
        // After the first solve, a node's width is taken from the solver instead of from its
        // frame.
        for (auto& [item, node] : _nodes) {
            node.fresh = false;
        }
        if (!refreshHeightsForWidth()) {
            break;
        }
    }
    _dirty = false;
    // A measuring engine only reports sizes: it writes no frames and makes no content-size
    // callbacks.
    if (!_measuring) {
        writeFrames();
        handOverContentSizes();
    }
    return true;
}

// Sizes a view and everything constrained under it as close to target as the other constraints
// allow, without touching any frame. A temporary engine retains the root, borrows every constraint
// installed in the subtree, and pins width and height to the target at the fitting-size priority,
// so anything of higher priority wins. While measuring, the root's hand-set frame is left out of
// its own constraints.
QSizeF LayoutEngine::measure(View* view, const QSizeF& target) {
    LayoutEngine engine(view);
    engine._measuring = true;
    const Node& node = engine.retain(view);
    for (View* member : view->subtree()) {
        for (const ConstraintPtr& constraint : member->_constraints) {
            engine.addConstraint(constraint.get());
        }
    }
    const auto fitting = [] { return QStringLiteral("fitting size"); };
    engine.addToSolver(layout::Constraint(node.width, layout::Relation::Equal, target.width(),
                                          kLayoutPriorityFittingSizeLevel),
                       fitting);
    engine.addToSolver(layout::Constraint(node.height, layout::Relation::Equal, target.height(),
                                          kLayoutPriorityFittingSizeLevel),
                       fitting);
    // Set by hand because a subtree with no installed constraints would otherwise leave the engine
    // clean, and solve would return at once.
    engine._dirty = true;
    engine.solve();
    return {node.width.value(), node.height.value()};
}

// Counts one reference per use. The first use creates the node, marks the outer-first order stale
// and builds the item's own constraints. A bottom guide also holds its owner, whose height the
// guide's own constraint reads, so the owner is retained before the guide is synced.
LayoutEngine::Node& LayoutEngine::retain(LayoutItem* item) {
    auto [it, inserted] = _nodes.try_emplace(item);
    Node& node = it->second;
    ++node.references;
    if (inserted) {
        _outerFirstStale = true;
        node.view = dynamic_cast<View*>(item);
        node.guide = dynamic_cast<LayoutGuide*>(item);
        if (node.guide && node.guide->edge() == LayoutGuide::Edge::Bottom) {
            retain(node.guide->layoutParent());
        }
        syncNode(node);
    }
    return node;
}

// The last release drops the node's own constraints and then the node itself. A bottom guide's
// owner is found before the erase and released after it, mirroring retain.
void LayoutEngine::release(LayoutItem* item) {
    const auto it = _nodes.find(item);
    if (it == _nodes.end() || --it->second.references > 0) {
        return;
    }
    dropOwn(it->second);
    View* owner = it->second.guide && it->second.guide->edge() == LayoutGuide::Edge::Bottom
                      ? it->second.guide->layoutParent()
                      : nullptr;
    _nodes.erase(it);
    _outerFirstStale = true;
    if (owner) {
        release(owner);
    }
}

void LayoutEngine::dropOwn(Node& node) {
    // Own constraints that the solver rejected were never in it, so they are only forgotten.
    for (const OwnConstraint& own : node.own) {
        if (own.inSolver) {
            _solver.removeConstraint(own.constraint);
        }
    }
    node.own.clear();
}

// The constraints an item brings of its own. A reused cell's label whose text changed keeps the same
// ones with new constants, so those move in place instead of leaving the solver and coming back.
void LayoutEngine::syncNode(Node& node) {
    node.dirty = false;
    // -1 means no height-for-width; ownConstraints sets it again when the view answers one.
    node.heightForWidthAt = -1;
    const std::vector<layout::Constraint> wanted = ownConstraints(node);
    // Compared one by one, in order. A different count or any change of shape drops them all, and
    // each wanted constraint then starts outside the solver for moveOwn to add.
    const bool sameShapes = std::equal(node.own.begin(), node.own.end(), wanted.begin(), wanted.end(),
                                       [](const OwnConstraint& own, const layout::Constraint& want) {
                                           return own.constraint.sameButConstant(want);
                                       });
    if (!sameShapes) {
        dropOwn(node);
        node.own.reserve(wanted.size());
        for (const layout::Constraint& constraint : wanted) {
            node.own.push_back({constraint, false});
        }
    }
    for (std::size_t index = 0; index < wanted.size(); ++index) {
        moveOwn(node.own[index], wanted[index]);
    }
}

// An unchanged constant costs nothing, and a new constant is swapped in place when the solver
// allows it. Otherwise, or when the solver finds the swap unsatisfiable, the old constraint is
// removed and the new one added as if it were fresh. inSolver records whether it got in.
void LayoutEngine::moveOwn(OwnConstraint& own, const layout::Constraint& wanted) {
    if (own.inSolver) {
        if (own.constraint.expression().constant() == wanted.expression().constant()) {
            return;
        }
        try {
            if (_solver.replaceConstant(own.constraint, wanted)) {
                own.constraint = wanted;
                return;
            }
        } catch (const layout::UnsatisfiableConstraint&) {
            // Removed and added again below, it is left out with the log line that says why.
        }
        _solver.removeConstraint(own.constraint);
    }
    own.constraint = wanted;
    own.inSolver = addToSolver(wanted, [] { return QStringLiteral("own size of an item"); });
}

// A hand-set frame, an intrinsic size, a guide's band; in the same order for the same kind of item.
std::vector<layout::Constraint> LayoutEngine::ownConstraints(Node& node) {
    std::vector<layout::Constraint> wanted;
    wanted.reserve(kMostOwnConstraints);
    const auto add = [&](const layout::Expression& lhs, layout::Relation relation, double value,
                         double priority) {
        wanted.emplace_back(lhs, relation, value, solverPriority(priority));
    };
    // A guide is a band of zero width at x 0 with its own length. The top guide sits at y 0, and
    // the bottom guide ends at its owner's height. Example: length 34 in an owner 800 high puts y
    // at 766.
    if (node.guide) {
        add(node.x, layout::Relation::Equal, 0, kLayoutPriorityRequired);
        add(node.width, layout::Relation::Equal, 0, kLayoutPriorityRequired);
        add(node.height, layout::Relation::Equal, node.guide->length(), kLayoutPriorityRequired);
        if (node.guide->edge() == LayoutGuide::Edge::Top) {
            add(node.y, layout::Relation::Equal, 0, kLayoutPriorityRequired);
        } else {
            const Node& owner = _nodes.at(node.guide->layoutParent());
            add(node.y + node.height - owner.height, layout::Relation::Equal, 0, kLayoutPriorityRequired);
        }
        return wanted;
    }
    View* view = node.view;
    if (!view) {
        return wanted;
    }
    if (view->hasContentArea()) {
        // Content fills the frame at priority 1, so any other constraint on the content size
        // outweighs it.
        add(node.contentWidth - node.width, layout::Relation::Equal, 0, kContentFillsFramePriority);
        add(node.contentHeight - node.height, layout::Relation::Equal, 0, kContentFillsFramePriority);
    }
    // A view placed by hand is pinned to its frame at required priority and gets no intrinsic
    // constraints. The root of a measure is exempt so that it can take the target size.
    if (view->translatesAutoresizingMaskIntoConstraints() && !(_measuring && view == _root)) {
        const QRectF frame = view->frame();
        add(node.x, layout::Relation::Equal, frame.x(), kLayoutPriorityRequired);
        add(node.y, layout::Relation::Equal, frame.y(), kLayoutPriorityRequired);
        add(node.width, layout::Relation::Equal, frame.width(), kLayoutPriorityRequired);
        add(node.height, layout::Relation::Equal, frame.height(), kLayoutPriorityRequired);
        return wanted;
    }
    QSizeF intrinsic = view->intrinsicContentSize();
    // A fresh node has no solved width yet and uses its frame's width. The width used is recorded
    // so that a later solve can tell when it moved.
    const double width = node.fresh ? view->frame().width() : node.width.value();
    if (const double height = view->intrinsicHeightForWidth(width); height >= 0) {
        intrinsic.setHeight(height);
        node.heightForWidthAt = width;
    }
    const auto addIntrinsic = [&](const layout::Variable& variable, double metric, Axis axis) {
        // A negative metric means there is none on that axis. Example: an intrinsic width of 120
        // gives width <= 120 at the hugging priority and width >= 120 at the
        // compression-resistance priority, so whichever priority is weaker gives way first.
        if (metric < 0) {
            return;
        }
        add(variable, layout::Relation::LessOrEqual, metric, view->contentHuggingPriorityForAxis(axis));
        add(variable, layout::Relation::GreaterOrEqual, metric,
            view->contentCompressionResistancePriorityForAxis(axis));
    };
    addIntrinsic(node.width, intrinsic.width(), Axis::Horizontal);
    addIntrinsic(node.height, intrinsic.height(), Axis::Vertical);
    return wanted;
}

// Reports whether the constraint got in. The description is built only when the solver rejects a
// constraint as unsatisfiable; a duplicate is not logged.
template <typename Describe>
bool LayoutEngine::addToSolver(const layout::Constraint& constraint, const Describe& describe) {
    try {
        _solver.addConstraint(constraint);
        return true;
    } catch (const layout::UnsatisfiableConstraint&) {
        foundation::log(
            QStringLiteral("Unable to satisfy the constraint %1; it is left out.").arg(describe()));
    } catch (const layout::DuplicateConstraint&) {
        // Already in: nothing to add.
    }
    return false;
}

// Builds the new form into a throwaway entry, which retains its items a second time. Those extra
// references are dropped at the end, and because the live entry still holds the same items, none
// of them is erased. Returns false when there was no solver form before, when there is none now,
// or when the solver did not take the new constant.
bool LayoutEngine::replaceConstant(LayoutConstraint* constraint, Entry& entry) {
    if (!entry.solved) {
        return false;
    }
    Entry fresh;
    const std::optional<layout::Constraint> replacement = solverConstraint(constraint, fresh);
    bool replaced = false;
    try {
        replaced = replacement && _solver.replaceConstant(*entry.solved, *replacement);
    } catch (const layout::UnsatisfiableConstraint&) {
        // Removed and added again, it is left out with the log line that says why.
    }
    if (replaced) {
        entry.solved = replacement;
    }
    releaseContentEdges(fresh);
    for (LayoutItem* item : fresh.retained) {
        release(item);
    }
    return replaced;
}

void LayoutEngine::addSolved(LayoutConstraint* constraint, Entry& entry) {
    const std::optional<layout::Constraint> solved = solverConstraint(constraint, entry);
    if (solved && addToSolver(*solved, [constraint] { return constraint->description(); })) {
        entry.solved = solved;
    }
}

std::optional<layout::Constraint> LayoutEngine::solverConstraint(LayoutConstraint* constraint, Entry& entry) {
    LayoutItem* first = constraint->firstItem();
    View* ancestor = constraint->installedOn();
    // Nothing is built for a constraint whose first item has gone, that is not installed, or that
    // has no first attribute.
    if (!first || !ancestor || constraint->firstAttribute() == LayoutAttribute::NotAnAttribute) {
        return std::nullopt;
    }
    LayoutItem* second = constraint->secondItem();
    // If the second item has gone, the constraint becomes first op constant.
    const bool hasSecond = second && constraint->secondAttribute() != LayoutAttribute::NotAnAttribute;
    // A view with a content area tied to something inside it: its edges are the content's.
    const auto* ancestorItem = static_cast<LayoutItem*>(ancestor);
    // Example: a subview's bottom tied to the bottom of a view with a content area reads that
    // view's bottom as its content height. The constraint then sizes the content, not the frame.
    const bool inContentArea = hasSecond && ancestor->hasContentArea() && first != second &&
                               (first == ancestorItem || second == ancestorItem);
    const layout::Expression lhs =
        expression(first, constraint->firstAttribute(), ancestor, inContentArea, entry);
    layout::Expression rhs(constraint->constant());
    // The right side is second * multiplier + constant, or the constant alone without a second
    // item.
    if (hasSecond) {
        rhs = expression(second, constraint->secondAttribute(), ancestor, inContentArea, entry) *
                  constraint->multiplier() +
              layout::Expression(constraint->constant());
    }
    return layout::Constraint(lhs, solverRelation(constraint->relation()), rhs,
                              solverPriority(constraint->priority()));
}

// Undoes addSolved: removes the solver form, lowers the content-edge counts, then makes one
// release per recorded retain.
void LayoutEngine::removeSolved(Entry& entry) {
    if (entry.solved) {
        _solver.removeConstraint(*entry.solved);
        entry.solved.reset();
    }
    releaseContentEdges(entry);
    for (LayoutItem* item : entry.retained) {
        release(item);
    }
    entry.retained.clear();
}

void LayoutEngine::releaseContentEdges(Entry& entry) {
    // Nodes that are already gone are skipped. The counts tell handOverContentSizes which axes'
    // content sizes are in use.
    for (const ContentEdge& edge : entry.contentEdges) {
        if (const auto it = _nodes.find(edge.item); it != _nodes.end()) {
            --it->second.contentReferences[edge.axis == Axis::Horizontal ? 0 : 1];
        }
    }
    entry.contentEdges.clear();
}

// An attribute of `item` in the bounds of `ancestor`: the item's frame plus the origins of the views
// between them. `inContentArea`: the ancestor's own far edges are its content's.
layout::Expression LayoutEngine::expression(LayoutItem* item, LayoutAttribute attribute, View* ancestor,
                                            bool inContentArea, Entry& entry) {
    // Each retain is recorded in the entry, one per use, so removal releases each item the same
    // number of times.
    Node& node = retain(item);
    entry.retained.push_back(item);
    layout::Expression left;
    layout::Expression top;
    // Positions add up through the layout parents: an item at x 10 in a view at x 30 inside the
    // ancestor has its left at 40 in the ancestor's bounds. The ancestor itself sits at 0, so its
    // left and top stay empty expressions.
    if (item != static_cast<LayoutItem*>(ancestor)) {
        left = node.x;
        top = node.y;
        for (View* view = item->layoutParent(); view && view != ancestor; view = view->superview()) {
            const Node& between = retain(view);
            entry.retained.push_back(view);
            left = left + between.x;
            top = top + between.y;
        }
    } else if (inContentArea) {
        const auto contentEdge = [&](Axis axis) -> layout::Expression {
            ++node.contentReferences[axis == Axis::Horizontal ? 0 : 1];
            entry.contentEdges.push_back({item, axis});
            return axis == Axis::Horizontal ? node.contentWidth : node.contentHeight;
        };
        // Only the far edges move to the content; left and top stay at 0.
        switch (attribute) {
        case LayoutAttribute::Right:
        case LayoutAttribute::Trailing:
            return contentEdge(Axis::Horizontal);
        case LayoutAttribute::Bottom:
            return contentEdge(Axis::Vertical);
        default:
            break;
        }
    }
    switch (attribute) {
    case LayoutAttribute::Left:
    case LayoutAttribute::Leading:
        return left;
    case LayoutAttribute::Right:
    case LayoutAttribute::Trailing:
        return left + node.width;
    case LayoutAttribute::CenterX:
        return left + node.width * 0.5;
    case LayoutAttribute::Width:
        return node.width;
    case LayoutAttribute::Top:
        return top;
    case LayoutAttribute::Bottom:
        return top + node.height;
    case LayoutAttribute::CenterY:
        return top + node.height * 0.5;
    case LayoutAttribute::Height:
        return node.height;
    case LayoutAttribute::Baseline:
        // A guide has no view, so it uses a baseline offset of 0.
        return top + node.height - layout::Expression(node.view ? node.view->baselineOffsetFromBottom() : 0);
    case LayoutAttribute::NotAnAttribute:
        break;
    }
    return {};
}

// Nodes already marked dirty are skipped so that none is queued twice.
bool LayoutEngine::refreshHeightsForWidth() {
    bool changed = false;
    for (auto& [item, node] : _nodes) {
        if (node.heightForWidthAt >= 0 && !node.dirty &&
            std::abs(node.width.value() - node.heightForWidthAt) > kWidthTolerance) {
            node.dirty = true;
            _dirtyItems.push_back(item);
            changed = true;
        }
    }
    return changed;
}

void LayoutEngine::syncDirtyNodes() {
    const std::vector<LayoutItem*> items = std::move(_dirtyItems);
    _dirtyItems.clear();
    for (LayoutItem* item : items) {
        const auto it = _nodes.find(item);
        // Entries for nodes released since they were queued are passed over, as are nodes already
        // synced by itemChanged.
        if (it != _nodes.end() && it->second.dirty) {
            syncNode(it->second);
        }
    }
}

// Outer views first: a view that acts on its new size at once (a list tiling what the window shows
// of it) finds the views around it already at theirs. The frames are taken before any is written, and
// their list is set aside meanwhile: a view may run a layout pass of its own when its frame changes.
void LayoutEngine::writeFrames() {
    if (_outerFirstStale) {
        orderOuterFirst();
    }
    // The buffer is kept between passes so that its allocation is reused.
    std::vector<Placement> placements = std::move(_placements);
    placements.clear();
    for (const Node* node : _outerFirst) {
        // Views placed by hand keep the frame that was set on them.
        if (!node->view->translatesAutoresizingMaskIntoConstraints()) {
            placements.push_back({node->view, QRectF(node->x.value(), node->y.value(), node->width.value(),
                                                     node->height.value())});
        }
    }
    for (const Placement& placement : placements) {
        placement.view->setFrame(placement.frame);
    }
    _placements = std::move(placements);
}

// Depth is the number of superviews. The stable sort keeps equal depths in the order the node map
// gives them. The order is rebuilt only after nodes come or go.
void LayoutEngine::orderOuterFirst() {
    std::vector<std::pair<int, const Node*>> byDepth;
    byDepth.reserve(_nodes.size());
    for (const auto& [item, node] : _nodes) {
        if (node.view) {
            int depth = 0;
            for (const View* outer = node.view->superview(); outer; outer = outer->superview()) {
                ++depth;
            }
            byDepth.emplace_back(depth, &node);
        }
    }
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    _outerFirst.clear();
    for (const auto& [depth, node] : byDepth) {
        _outerFirst.push_back(node);
    }
    _outerFirstStale = false;
}

void LayoutEngine::handOverContentSizes() {
    // Sizes are gathered before any is handed over, so a view that reacts to its content size does
    // so outside the walk over the nodes. An axis that no constraint uses reports
    // kNoIntrinsicMetric.
    std::vector<std::pair<View*, QSizeF>> sizes;
    for (const auto& [item, node] : _nodes) {
        if (node.view && (node.contentReferences[0] > 0 || node.contentReferences[1] > 0)) {
            sizes.emplace_back(node.view, QSizeF(node.contentReferences[0] > 0 ? node.contentWidth.value()
                                                                               : View::kNoIntrinsicMetric,
                                                 node.contentReferences[1] > 0 ? node.contentHeight.value()
                                                                               : View::kNoIntrinsicMetric));
        }
    }
    for (const auto& [view, size] : sizes) {
        view->layoutDidSolveContentSize(size);
    }
}

void LayoutEngine::markDirty() {
    _dirty = true;
    // A measuring engine is solved directly by measure, so it schedules no pass on the root; a
    // discarding one schedules none either.
    if (!_measuring && !_discarding) {
        _root->scheduleLayoutPass();
    }
}

} // namespace ui

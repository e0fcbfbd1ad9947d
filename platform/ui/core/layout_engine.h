#pragma once

#include "platform/ui/core/layout_item.h"
#include "platform/ui/layout/solver/solver.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVarLengthArray>
#include <optional>
#include <unordered_map>
#include <vector>

namespace ui {

class LayoutConstraint;
class LayoutGuide;
class View;

// The constraint solver of one view hierarchy, owned by its topmost view. Each item that constraints
// touch has four variables: its frame in its layout parent's bounds. Changes go into the solver one
// by one (a changed constant replaces one solver constraint); solve() writes the frames of the views
// the constraints place. A view with a content area also has two variables for its content's size, which
// constraints from inside it reach through its trailing and bottom edges.
class LayoutEngine {
public:
    explicit LayoutEngine(View* root)
        : _root(root) {}
    ~LayoutEngine();
    LayoutEngine(const LayoutEngine&) = delete;
    LayoutEngine& operator=(const LayoutEngine&) = delete;

    void addConstraint(LayoutConstraint* constraint);
    void removeConstraint(LayoutConstraint* constraint);
    void constraintChanged(LayoutConstraint* constraint);
    // A hand-set frame, an intrinsic size, the priorities around it or a guide's length changed.
    void itemChanged(LayoutItem* item);
    // A view of this hierarchy moved to another superview.
    void hierarchyChanged() { _outerFirstStale = true; }
    // The hierarchy is being torn down: constraints leave without the solver working each one out,
    // and nothing is solved any more.
    void discard() { _discarding = true; }

    [[nodiscard]] bool isDirty() const { return _dirty; }
    // Brings the solver up to date and writes the solved frames. Answers whether it solved anything.
    bool solve();
    // The size `view`'s own constraints give it, as close to `target` as they allow; measured in an
    // engine of its own over the constraints installed in its subtree.
    [[nodiscard]] static QSizeF measure(View* view, const QSizeF& target);

private:
    struct OwnConstraint {
        layout::Constraint constraint;
        bool inSolver = false; // false: it could not be satisfied and was left out
    };
    struct Node {
        View* view = nullptr; // or
        LayoutGuide* guide = nullptr;
        layout::Variable x, y, width, height;
        layout::Variable contentWidth, contentHeight;
        int contentReferences[2] = {0, 0}; // per axis: constraints that place the content's far edge
        int references = 0;
        bool dirty = false;
        bool fresh = true;            // not solved yet
        double heightForWidthAt = -1; // the width the intrinsic height was measured at, when it depends on it
        std::vector<OwnConstraint> own; // frame, intrinsic size or guide constraints
    };
    struct ContentEdge {
        LayoutItem* item = nullptr;
        Axis axis = Axis::Horizontal;
    };
    struct Entry {
        std::optional<layout::Constraint> solved; // empty when the solver could not satisfy it
        // The two items a constraint names and the views between them and where it is installed:
        // most constraints fit inline.
        QVarLengthArray<LayoutItem*, 4> retained;
        std::vector<ContentEdge> contentEdges;
    };
    // A solved frame, taken before any is written.
    struct Placement {
        View* view;
        QRectF frame;
    };

    Node& retain(LayoutItem* item);
    void release(LayoutItem* item);
    void syncNode(Node& node);
    void dropOwn(Node& node);
    void moveOwn(OwnConstraint& own, const layout::Constraint& wanted);
    [[nodiscard]] std::vector<layout::Constraint> ownConstraints(Node& node);
    // `describe` names the constraint for the log line, called only when it cannot be satisfied.
    template <typename Describe>
    bool addToSolver(const layout::Constraint& constraint, const Describe& describe);
    void addSolved(LayoutConstraint* constraint, Entry& entry);
    // The solver's form of the constraint; the items it names are retained in `entry`.
    [[nodiscard]] std::optional<layout::Constraint> solverConstraint(LayoutConstraint* constraint,
                                                                     Entry& entry);
    [[nodiscard]] bool replaceConstant(LayoutConstraint* constraint, Entry& entry);
    void removeSolved(Entry& entry);
    void releaseContentEdges(Entry& entry);
    [[nodiscard]] layout::Expression expression(LayoutItem* item, LayoutAttribute attribute, View* ancestor,
                                                bool inContentArea, Entry& entry);
    [[nodiscard]] bool refreshHeightsForWidth();
    void syncDirtyNodes();
    void writeFrames();
    void orderOuterFirst();
    void handOverContentSizes();
    void markDirty();

    View* _root;
    bool _measuring = false; // the root is being measured: its own frame does not bind it
    layout::Solver _solver;
    std::unordered_map<LayoutItem*, Node> _nodes;
    std::unordered_map<LayoutConstraint*, Entry> _entries;
    std::vector<LayoutItem*> _dirtyItems;
    bool _dirty = false;
    bool _discarding = false;
    // The nodes of views, outer views first; worked out again after a node joins or leaves or the
    // hierarchy changes, not on every pass.
    std::vector<const Node*> _outerFirst;
    bool _outerFirstStale = true;
    std::vector<Placement> _placements; // kept between passes for its room
};

} // namespace ui

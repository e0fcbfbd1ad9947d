#pragma once

#include "platform/ui/core/layout_item.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <memory>
#include <vector>

class QPainter;

namespace ui {

class LayoutConstraint;
class LayoutEngine;
class ViewController;

using ConstraintPtr = std::shared_ptr<LayoutConstraint>;
using Constraints = std::vector<ConstraintPtr>;

// The smallest size a view's own constraints allow (systemLayoutSizeFittingSize).
inline const QSizeF kLayoutFittingCompressedSize{0, 0};

// How a view that keeps a hand-set frame follows its superview's size changes.
enum AutoresizingFlag {
    AutoresizingNone = 0,
    AutoresizingFlexibleLeftMargin = 1 << 0,
    AutoresizingFlexibleWidth = 1 << 1,
    AutoresizingFlexibleRightMargin = 1 << 2,
    AutoresizingFlexibleTopMargin = 1 << 3,
    AutoresizingFlexibleHeight = 1 << 4,
    AutoresizingFlexibleBottomMargin = 1 << 5,
};

// A rectangle on screen: a QWidget whose geometry is its frame in points, in its superview's bounds.
// Subviews are owned by their superview; subview order is drawing order (later ones on top).
class View : public QWidget, public LayoutItem {
    Q_OBJECT

public:
    static constexpr double kNoIntrinsicMetric = -1;

    explicit View(const QRectF& frame = {});
    ~View() override;

    // Geometry.
    [[nodiscard]] QRectF frame() const { return _frame; }
    void setFrame(const QRectF& frame);
    [[nodiscard]] QRectF bounds() const { return {_boundsOrigin, _frame.size()}; }
    void setBounds(const QRectF& bounds);
    [[nodiscard]] QPointF center() const { return _frame.center(); }
    void setCenter(const QPointF& center);
    // `view` nullptr means the window's coordinates.
    [[nodiscard]] QPointF convertPointToView(const QPointF& point, const View* view) const;
    [[nodiscard]] QRectF convertRectToView(const QRectF& rect, const View* view) const;
    [[nodiscard]] int autoresizingMask() const { return _autoresizingMask; }
    void setAutoresizingMask(int mask) { _autoresizingMask = mask; }

    // Appearance. An invalid colour is clear (the default).
    [[nodiscard]] QColor backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(const QColor& color);
    [[nodiscard]] double alpha() const { return _alpha; }
    void setAlpha(double alpha);
    // The alpha this view is drawn with: its own times its superviews'.
    [[nodiscard]] double effectiveAlpha() const;
    [[nodiscard]] bool isHidden() const { return _hidden; }
    void setHidden(bool hidden);
    [[nodiscard]] double cornerRadius() const { return _cornerRadius; }
    void setCornerRadius(double radius);
    [[nodiscard]] bool clipsToBounds() const { return _clipsToBounds; }
    void setClipsToBounds(bool clips);
    [[nodiscard]] double borderWidth() const { return _borderWidth; }
    void setBorderWidth(double width);
    [[nodiscard]] QColor borderColor() const { return _borderColor; }
    void setBorderColor(const QColor& color);
    [[nodiscard]] int tag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    // This view or the first descendant (depth first) with the tag.
    [[nodiscard]] View* viewWithTag(int tag);
    [[nodiscard]] bool isUserInteractionEnabled() const { return _userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled);
    void setNeedsDisplay() { update(); }

    // Hierarchy.
    [[nodiscard]] View* superview() const;
    // Const so that iterating the result shares the view's own list instead of copying it.
    [[nodiscard]] const QList<View*> subviews() const;
    void addSubview(View* view);
    void insertSubviewAtIndex(View* view, int index);
    void insertSubviewBelowSubview(View* view, View* sibling);
    void insertSubviewAboveSubview(View* view, View* sibling);
    // Leaves the view without a superview: its holder owns it from then on. Constraints that tie it
    // (or its subviews) to views outside it go.
    void removeFromSuperview();
    void bringSubviewToFront(View* view);
    void sendSubviewToBack(View* view);
    [[nodiscard]] bool isDescendantOfView(const View* view) const;
    // The topmost view of this view's hierarchy (itself when it has no superview).
    [[nodiscard]] View* rootView();

    // Hit testing: the deepest view that takes a touch at `point` (in this view's bounds), or nullptr.
    // A view that answers nullptr where it would be hit lets the touch through to what lies beneath.
    [[nodiscard]] virtual View* hitTest(const QPointF& point);
    [[nodiscard]] virtual bool pointInside(const QPointF& point) const;

    // Layout.
    [[nodiscard]] virtual QSizeF intrinsicContentSize() const;
    // A height that depends on the width the layout gives (a wrapping label without a preferred
    // maximum width); kNoIntrinsicMetric when the height does not depend on the width.
    [[nodiscard]] virtual double intrinsicHeightForWidth(double width) const;
    // Distance of the text baseline above the bottom edge.
    [[nodiscard]] virtual double baselineOffsetFromBottom() const { return 0; }
    void invalidateIntrinsicContentSize();
    [[nodiscard]] double contentHuggingPriorityForAxis(Axis axis) const;
    void setContentHuggingPriorityForAxis(double priority, Axis axis);
    [[nodiscard]] double contentCompressionResistancePriorityForAxis(Axis axis) const;
    void setContentCompressionResistancePriorityForAxis(double priority, Axis axis);
    [[nodiscard]] bool translatesAutoresizingMaskIntoConstraints() const { return _translatesAutoresizing; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates);

    // Constraints installed on this view (their items are this view or its descendants).
    [[nodiscard]] const Constraints& constraints() const { return _constraints; }
    void addConstraint(const ConstraintPtr& constraint);
    void addConstraints(const Constraints& constraints);
    void removeConstraint(const ConstraintPtr& constraint);
    void removeConstraints(const Constraints& constraints);

    // Runs before the solve of a layout pass when flagged; overrides install constraints, then call this.
    virtual void updateConstraints();
    // Runs after the frames are written; the base writes this view's subviews' solved frames.
    virtual void layoutSubviews();
    void setNeedsUpdateConstraints();
    [[nodiscard]] bool needsUpdateConstraints() const { return _needsUpdateConstraints; }
    void updateConstraintsIfNeeded();
    void setNeedsLayout();
    [[nodiscard]] bool needsLayout() const { return _needsLayout; }
    void layoutIfNeeded();
    // The size this view's own constraints give it, as close to `targetSize` as they allow
    // (kLayoutFittingCompressedSize: the smallest). Measures off screen; the frame is left alone.
    [[nodiscard]] QSizeF systemLayoutSizeFittingSize(const QSizeF& targetSize);

    // A view whose subviews lie in a content area of its own (a scroll view): constraints between it and
    // its descendants read its leading and top edges as the content's origin and its trailing and bottom
    // edges as the content's size; its width, height and centre stay its frame's.
    [[nodiscard]] virtual bool hasContentArea() const { return false; }
    // After a solve that placed the content's trailing or bottom edge; an axis the constraints leave
    // alone is kNoIntrinsicMetric.
    virtual void layoutDidSolveContentSize(const QSizeF& /*size*/) {}

    [[nodiscard]] View* layoutParent() const override { return superview(); }

    // The controller whose root view this is.
    [[nodiscard]] ViewController* viewController() const { return _viewController; }

protected:
    // A window lays its hierarchy out on its own, on the next turn of the event loop after a change.
    void setRunsLayoutPasses(bool runs) { _runsLayoutPasses = runs; }
    // This root view's hierarchy is going (with it, or out of it): what leaves its constraints now
    // costs the solver nothing.
    void discardLayout();

    // Draws this view's content over its background; `rect` is the area to draw, in bounds coordinates.
    virtual void drawRect(QPainter& painter, const QRectF& rect);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class LayoutConstraint;
    friend class LayoutEngine;
    friend class LayoutGuide;
    friend class ViewController;

    [[nodiscard]] QRect widgetRect() const;
    void placeWidget();
    void placeSubviewWidgets();
    void attachSubview(View* view);
    void detachFromSuperview();
    void autoresizeSubviews(const QSizeF& oldSize);
    void updateMouseTransparency();
    void updateClipMask();
    void updateAlphaOfSubtree();
    [[nodiscard]] LayoutEngine* engine();
    [[nodiscard]] LayoutEngine* existingEngine();
    bool forwardPassThroughMouseEvent(QEvent* event);
    void scheduleLayoutPass();
    void runUpdateConstraintsPass();
    [[nodiscard]] bool subtreeNeedsUpdateConstraints() const;
    bool layoutSubtree();
    void detachConstraintsFromOutside();
    void moveSubtreeConstraints(LayoutEngine* from, LayoutEngine* to);
    [[nodiscard]] QList<View*> subtree();
    void subviewsChanged() { _subviewsStale = true; }

    QRectF _frame;
    QPointF _boundsOrigin;
    int _autoresizingMask = AutoresizingNone;
    QColor _backgroundColor;
    double _alpha = 1;
    bool _hidden = false;
    double _cornerRadius = 0;
    bool _clipsToBounds = false;
    double _borderWidth = 0;
    QColor _borderColor = Qt::black;
    int _tag = 0;
    bool _userInteractionEnabled = true;
    bool _translatesAutoresizing = true;
    double _hugging[2] = {kLayoutPriorityDefaultLow, kLayoutPriorityDefaultLow};
    double _compressionResistance[2] = {kLayoutPriorityDefaultHigh, kLayoutPriorityDefaultHigh};
    bool _needsUpdateConstraints = true;
    bool _needsLayout = true;
    Constraints _constraints;
    std::unique_ptr<LayoutEngine> _engine; // only on a view without superview
    ViewController* _viewController = nullptr;
    QPointer<QWidget> _passThroughTarget;
    bool _runsLayoutPasses = false;
    bool _layoutPassScheduled = false;
    // The subviews in drawing order, rebuilt from the children after one is added, removed or restacked.
    mutable QList<View*> _subviews;
    mutable bool _subviewsStale = true;
};

} // namespace ui

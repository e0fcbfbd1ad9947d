/*
 * Implements a view that is a QWidget but keeps its own frame and bounds origin in fractional
 * points, mirrored into rounded widget geometry; alpha, corners and border are painted in
 * paintEvent. The hierarchy is the widget parent chain, and subviews are a cached list refreshed
 * on child and z-order events. Each tree's constraints live in one layout engine owned by its root
 * view, and attaching or removing a subview moves constraints between engines. setNeedsLayout and
 * setNeedsUpdateConstraints queue one pass on roots that run passes. layoutIfNeeded repeats
 * constraint updates, solving and layoutSubviews until a round does nothing or eight rounds pass.
 */
#include "platform/ui/core/view.h"

#include "platform/ui/core/animation_recorder.h"
#include "platform/ui/core/layout_constraint.h"
#include "platform/ui/core/layout_engine.h"
#include "platform/ui/core/view_controller.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <unordered_set>

namespace ui {

namespace {

// A pass may change what the next one sees (a layoutSubviews that sets a constant); a few rounds settle it.
constexpr int kMaxLayoutRounds = 8;
// Below this alpha a view takes no touches.
constexpr double kMinimumTouchAlpha = 0.01;

// Rounds the edges, not the origin and size, so neighbouring frames share pixel edges. Example: x
// 0.6 and width 10.4 give left 1, right 11 and width 10.
QRect pixelRect(const QRectF& rect) {
    const int left = qRound(rect.left());
    const int top = qRound(rect.top());
    return {left, top, qRound(rect.right()) - left, qRound(rect.bottom()) - top};
}

int axisIndex(Axis axis) {
    return axis == Axis::Horizontal ? 0 : 1;
}

// New length of one axis of an autoresizing view: the flexible parts share the change equally.
void autoresizeAxis(double& origin, double& length, double delta, bool flexibleBefore, bool flexibleLength,
                    bool flexibleAfter) {
    // Example: a width grown by 30 with a flexible left margin and width gives each 15, so x and
    // width both rise by 15. A flexible right margin alone moves neither, since it absorbs the
    // whole change.
    const int parts = int(flexibleBefore) + int(flexibleLength) + int(flexibleAfter);
    if (parts == 0) {
        return;
    }
    const double share = delta / parts;
    if (flexibleBefore) {
        origin += share;
    }
    if (flexibleLength) {
        length += share;
    }
}

} // namespace

View::View(const QRectF& frame)
    : _frame(frame) {
    // Qt paints no background for this widget; paintEvent fills the background colour itself.
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(pixelRect(frame));
}

View::~View() {
    // Constraints come down before the widget goes: first the ancestors' ties into this subtree,
    // then every constraint installed inside it.
    discardLayout();
    detachConstraintsFromOutside();
    for (View* view : subtree()) {
        const Constraints installed = view->_constraints;
        LayoutConstraint::deactivateConstraints(installed);
    }
    // The superview learns that this view left only once the widget is gone too.
    if (View* parent = superview()) {
        parent->subviewsChanged();
    }
}

// Geometry ---------------------------------------------------------------------------------------------

void View::setFrame(const QRectF& frame) {
    // Returns early only when both the point frame and the widget's pixels already match, so a
    // widget Qt has moved is put back even when the frame is unchanged.
    if (frame == _frame && pixelRect(frame) == geometry()) {
        return;
    }
    recordFrameChange(this, _frame);
    const QSizeF oldSize = _frame.size();
    _frame = frame;
    placeWidget();
    // Only a size change resizes subviews, redoes the clip mask and asks for layout; a move just
    // places the widget.
    if (oldSize != frame.size()) {
        autoresizeSubviews(oldSize);
        updateClipMask();
        setNeedsLayout();
    }
    // A view laid out by its frame reports the new frame to the engine.
    if (_translatesAutoresizing) {
        if (LayoutEngine* engine = existingEngine()) {
            engine->itemChanged(this);
        }
    }
}

void View::setBounds(const QRectF& bounds) {
    // The bounds origin shifts where subviews and drawing appear, as scrolling does. A size that
    // differs from the frame's resizes the frame at its current position.
    const bool originChanged = bounds.topLeft() != _boundsOrigin;
    _boundsOrigin = bounds.topLeft();
    if (bounds.size() != _frame.size()) {
        setFrame({_frame.topLeft(), bounds.size()});
    }
    if (originChanged) {
        placeSubviewWidgets();
        update();
    }
}

void View::setCenter(const QPointF& center) {
    QRectF frame = _frame;
    frame.moveCenter(center);
    setFrame(frame);
}

QPointF View::convertPointToView(const QPointF& point, const View* view) const {
    QPointF inRoot = point;
    for (const View* v = this; v->superview(); v = v->superview()) {
        // Each level adds its frame origin and subtracts its bounds origin. Example: a view at
        // (10, 20) whose parent sits at (0, 100) in the root, scrolled by (0, 50), maps (5, 5) to
        // (15, 75). The root's own frame is not added.
        inRoot += v->_frame.topLeft() - v->_boundsOrigin;
    }
    if (!view) {
        return inRoot;
    }
    // Mapping the target's bounds origin to the root and subtracting it reverses the same walk for
    // the target.
    const QPointF viewOriginInRoot = view->convertPointToView(view->_boundsOrigin, nullptr);
    return inRoot - viewOriginInRoot + view->_boundsOrigin;
}

QRectF View::convertRectToView(const QRectF& rect, const View* view) const {
    // Only the origin is converted; the size is kept as it is.
    return {convertPointToView(rect.topLeft(), view), rect.size()};
}

// Rounds the frame as it lies in the parent's widget, so that a half-point frame in scrolled content
// maps to the same pixels that placeWidget gives it.
QRect View::widgetRect() const {
    const View* parent = superview();
    const QPointF offset = parent ? parent->_boundsOrigin : QPointF();
    return pixelRect(_frame.translated(-offset));
}

void View::placeWidget() {
    const QRect target = widgetRect();
    // A top-level view keeps the position the window system gives it; only its size follows the
    // frame.
    if (isWindow()) {
        resize(target.size());
    } else if (geometry() != target) {
        setGeometry(target);
    }
}

void View::placeSubviewWidgets() {
    for (View* view : subviews()) {
        view->placeWidget();
    }
}

void View::autoresizeSubviews(const QSizeF& oldSize) {
    const QSizeF delta = _frame.size() - oldSize;
    for (View* view : subviews()) {
        const int mask = view->_autoresizingMask;
        if (!view->_translatesAutoresizing || mask == AutoresizingNone) {
            continue;
        }
        double x = view->_frame.x();
        double y = view->_frame.y();
        double width = view->_frame.width();
        double height = view->_frame.height();
        autoresizeAxis(x, width, delta.width(), mask & AutoresizingFlexibleLeftMargin,
                       mask & AutoresizingFlexibleWidth, mask & AutoresizingFlexibleRightMargin);
        autoresizeAxis(y, height, delta.height(), mask & AutoresizingFlexibleTopMargin,
                       mask & AutoresizingFlexibleHeight, mask & AutoresizingFlexibleBottomMargin);
        view->setFrame({x, y, width, height});
    }
}

void View::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only a resize that disagrees with the frame's rounding updates the frame, so setFrame's own
    // setGeometry does not feed back and overwrite fractional sizes.
    if (size() != widgetRect().size()) {
        setFrame({_frame.topLeft(), QSizeF(size())});
    }
}

void View::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    const View* parent = superview();
    if (isWindow() || !parent) {
        return;
    }
    if (pos() != widgetRect().topLeft()) {
        // A move made from outside is turned back into the superview's coordinates by adding its
        // bounds origin.
        setFrame({QPointF(pos()) + parent->_boundsOrigin, _frame.size()});
    }
}

// Appearance -------------------------------------------------------------------------------------------

void View::setBackgroundColor(const QColor& color) {
    _backgroundColor = color;
    update();
}

void View::setAlpha(double alpha) {
    recordAlphaChange(this, _alpha);
    // Alpha is clamped to 0..1; below 0.01 the view also stops taking mouse events.
    _alpha = std::clamp(alpha, 0.0, 1.0);
    updateMouseTransparency();
    update();
}

double View::effectiveAlpha() const {
    // Multiplied up the ancestors because each widget paints itself: a 0.5 view in a 0.5 parent
    // paints at 0.25.
    double alpha = _alpha;
    for (const View* view = superview(); view; view = view->superview()) {
        alpha *= view->_alpha;
    }
    return alpha;
}

void View::setHidden(bool hidden) {
    _hidden = hidden;
    // Without a parent only the flag changes; attachSubview shows the widget later unless it is
    // hidden.
    if (parentWidget()) {
        QWidget::setVisible(!hidden);
    }
}

void View::setCornerRadius(double radius) {
    _cornerRadius = radius;
    updateClipMask();
    update();
}

void View::setClipsToBounds(bool clips) {
    _clipsToBounds = clips;
    updateClipMask();
    update();
}

void View::setBorderWidth(double width) {
    _borderWidth = width;
    update();
}

void View::setBorderColor(const QColor& color) {
    _borderColor = color;
    update();
}

View* View::viewWithTag(int tag) {
    // Depth-first with this view checked first; the first match in subview order wins.
    if (_tag == tag) {
        return this;
    }
    for (View* view : subviews()) {
        if (View* found = view->viewWithTag(tag)) {
            return found;
        }
    }
    return nullptr;
}

void View::setUserInteractionEnabled(bool enabled) {
    _userInteractionEnabled = enabled;
    updateMouseTransparency();
}

void View::updateMouseTransparency() {
    // A widget transparent for mouse events lets Qt deliver the mouse to whatever lies below it.
    setAttribute(Qt::WA_TransparentForMouseEvents, !_userInteractionEnabled || _alpha < kMinimumTouchAlpha);
}

// Rounded clipping also clips the subviews, which paint as widgets of their own.
void View::updateClipMask() {
    if (_clipsToBounds && _cornerRadius > 0) {
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(), _frame.size()), _cornerRadius, _cornerRadius);
        // A region mask is made of whole pixels, so the rounded edge is clipped without
        // antialiasing.
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    } else if (!mask().isEmpty()) {
        clearMask();
    }
}

void View::drawRect(QPainter& /*painter*/, const QRectF& /*rect*/) {}

void View::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(effectiveAlpha());
    const QRectF area(QPointF(), _frame.size());
    const bool fills = _backgroundColor.isValid() && _backgroundColor.alpha() > 0;
    QPainterPath outline;
    // The outline is built only when a fill or a clip needs it; with a zero radius it is the plain
    // rectangle.
    if (fills || _clipsToBounds) {
        outline.addRoundedRect(area, _cornerRadius, _cornerRadius);
    }
    if (fills) {
        painter.fillPath(outline, _backgroundColor);
    }
    // Most views neither clip nor draw a border over their content, and keep no state to restore.
    const bool drawsAfterContent = _borderWidth > 0;
    if (!_clipsToBounds && !drawsAfterContent) {
        // Drawing is shifted by the bounds origin, and the dirty rect handed to drawRect is moved
        // into the same space.
        painter.translate(-_boundsOrigin);
        drawRect(painter, QRectF(event->rect()).translated(_boundsOrigin));
        return;
    }
    painter.save();
    if (_clipsToBounds) {
        painter.setClipPath(outline);
    }
    painter.translate(-_boundsOrigin);
    drawRect(painter, QRectF(event->rect()).translated(_boundsOrigin));
    painter.restore();
    if (drawsAfterContent) {
        // The pen is centred on the path, so the rect is inset by half the width to keep the
        // border inside. Example: width 2 at radius 8 strokes a rect 1 point in on each side, at
        // radius 7.
        const double inset = _borderWidth / 2;
        painter.setPen(QPen(_borderColor, _borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area.adjusted(inset, inset, -inset, -inset),
                                std::max(0.0, _cornerRadius - inset), std::max(0.0, _cornerRadius - inset));
    }
}

// Hierarchy --------------------------------------------------------------------------------------------

View* View::superview() const {
    return qobject_cast<View*>(parentWidget());
}

const QList<View*> View::subviews() const {
    // _subviews is a cache that subviewsChanged marks stale; the order of children() is the
    // stacking order, back to front.
    if (_subviewsStale) {
        _subviewsStale = false;
        _subviews.clear();
        for (QObject* child : children()) {
            if (auto* view = qobject_cast<View*>(child)) {
                _subviews.append(view);
            }
        }
    }
    return _subviews;
}

View* View::rootView() {
    View* view = this;
    while (View* parent = view->superview()) {
        view = parent;
    }
    return view;
}

QList<View*> View::subtree() {
    // Breadth-first: the list grows as it is walked, so each view's subviews are appended when
    // that view is reached.
    QList<View*> views{this};
    for (qsizetype i = 0; i < views.size(); ++i) {
        views.append(views[i]->subviews());
    }
    return views;
}

bool View::isDescendantOfView(const View* view) const {
    for (const View* v = this; v; v = v->superview()) {
        if (v == view) {
            return true;
        }
    }
    return false;
}

void View::addSubview(View* view) {
    if (!view || view == this) {
        return;
    }
    // Adding a view that is already a subview only brings it to the front.
    if (view->superview() == this) {
        bringSubviewToFront(view);
        return;
    }
    attachSubview(view);
}

void View::insertSubviewAtIndex(View* view, int index) {
    addSubview(view);
    const QList<View*> views = subviews();
    // After addSubview the view is last in the list. An index before that slot stacks it under the
    // view there, so it takes that position; an index at or past the last slot leaves it in front.
    if (index >= 0 && index < views.size() - 1 && views[index] != view) {
        view->stackUnder(views[index]);
    }
}

void View::insertSubviewBelowSubview(View* view, View* sibling) {
    addSubview(view);
    if (sibling && sibling->superview() == this && sibling != view) {
        view->stackUnder(sibling);
    }
}

void View::insertSubviewAboveSubview(View* view, View* sibling) {
    addSubview(view);
    if (sibling && sibling->superview() == this && sibling != view) {
        const QList<View*> views = subviews();
        // When the sibling is frontmost nothing lies above it, so the view is raised instead.
        const qsizetype next = views.indexOf(sibling) + 1;
        if (next < views.size() && views[next] != view) {
            view->stackUnder(views[next]);
        } else if (next >= views.size()) {
            view->raise();
        }
    }
}

void View::bringSubviewToFront(View* view) {
    if (view && view->superview() == this) {
        view->raise();
    }
}

void View::sendSubviewToBack(View* view) {
    if (view && view->superview() == this) {
        view->lower();
    }
}

void View::attachSubview(View* view) {
    view->removeFromSuperview();
    // A view that was the root of its own tree brings its engine's constraints into the new tree's
    // engine, creating one if needed. A view without an engine joins whatever engine the tree has,
    // if any.
    std::unique_ptr<LayoutEngine> ownEngine = std::move(view->_engine);
    LayoutEngine* target = ownEngine ? engine() : existingEngine();
    if (ownEngine) {
        view->moveSubtreeConstraints(ownEngine.get(), target);
    }
    view->setParent(this);
    view->placeWidget();
    if (!view->_hidden) {
        view->show();
    }
    view->setNeedsLayout();
    setNeedsLayout();
    if (View* root = rootView(); root->_runsLayoutPasses) {
        root->scheduleLayoutPass();
    }
}

void View::removeFromSuperview() {
    View* parent = superview();
    if (!parent) {
        return;
    }
    // Ties from the old ancestors into the subtree are deactivated first.
    detachConstraintsFromOutside();
    LayoutEngine* oldEngine = existingEngine();
    if (oldEngine) {
        // The subtree keeps its own constraints in an engine of its own.
        _engine = std::make_unique<LayoutEngine>(this);
        // Constraints leave the old engine while the view is still in the tree. They are added to
        // the new engine only after setParent, when this view has become its own root.
        moveSubtreeConstraints(oldEngine, nullptr);
    }
    setParent(nullptr);
    if (_engine) {
        moveSubtreeConstraints(nullptr, _engine.get());
    }
    parent->setNeedsLayout();
}

// Deactivates the constraints of ancestors that tie this subtree to views outside it.
void View::detachConstraintsFromOutside() {
    const QList<View*> inside = subtree();
    const std::unordered_set<const View*> insideSet(inside.begin(), inside.end());
    const auto isInside = [&](LayoutItem* item) {
        // An item counts as inside when it is a view of the subtree or its layout parent is one.
        return item &&
               (insideSet.contains(dynamic_cast<View*>(item)) || insideSet.contains(item->layoutParent()));
    };
    for (View* ancestor = superview(); ancestor; ancestor = ancestor->superview()) {
        const Constraints installed = ancestor->_constraints;
        for (const ConstraintPtr& constraint : installed) {
            if (isInside(constraint->firstItem()) || isInside(constraint->secondItem())) {
                constraint->setActive(false);
            }
        }
    }
}

// Moves the constraints installed in this subtree out of `from` and into `to` (either may be null).
void View::moveSubtreeConstraints(LayoutEngine* from, LayoutEngine* to) {
    for (View* view : subtree()) {
        for (const ConstraintPtr& constraint : view->_constraints) {
            // A constraint is removed only from the engine that holds it, so one held elsewhere is
            // left alone.
            if (from && constraint->_engine == from) {
                from->removeConstraint(constraint.get());
            }
            if (to) {
                to->addConstraint(constraint.get());
            }
        }
    }
}

// Hit testing ------------------------------------------------------------------------------------------

View* View::hitTest(const QPointF& point) {
    // Hidden, non-interactive or nearly transparent views, and points outside the bounds, hit
    // nothing, and neither do their subviews.
    if (_hidden || !_userInteractionEnabled || _alpha < kMinimumTouchAlpha || !pointInside(point)) {
        return nullptr;
    }
    const QList<View*> views = subviews();
    // Front-most subviews are tried first, with the point moved into each subview's bounds
    // coordinates.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        View* view = *it;
        const QPointF inView = point - view->_frame.topLeft() + view->_boundsOrigin;
        if (View* hit = view->hitTest(inView)) {
            return hit;
        }
    }
    return this;
}

bool View::pointInside(const QPointF& point) const {
    return bounds().contains(point);
}

bool View::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        if (forwardPassThroughMouseEvent(event)) {
            return true;
        }
        break;
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
        // Any child change marks this view's subview cache stale; a z-order change marks the
        // parent's, whose order it alters.
        subviewsChanged();
        break;
    case QEvent::ZOrderChange:
        if (View* parent = superview()) {
            parent->subviewsChanged();
        }
        break;
    case QEvent::ParentChange:
        // The engine orders its frames by depth.
        if (LayoutEngine* engine = existingEngine()) {
            engine->hierarchyChanged();
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// A press where hitTest answers "no view" goes to the widget beneath this one, and so does the rest of
// that press's events.
bool View::forwardPassThroughMouseEvent(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        _passThroughTarget = nullptr;
        if (hitTest(mouse->position() + _boundsOrigin)) {
            return false;
        }
        QWidget* top = window();
        // The view is made transparent for a moment so that childAt skips it; its real
        // transparency is restored straight after.
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        QWidget* beneath = top->childAt(top->mapFromGlobal(mouse->globalPosition().toPoint()));
        updateMouseTransparency();
        // With no widget beneath, the window itself takes the events. If the search lands back on
        // this view, nothing is forwarded.
        _passThroughTarget = beneath ? beneath : top;
        if (_passThroughTarget == this) {
            _passThroughTarget = nullptr;
            return false;
        }
    }
    if (!_passThroughTarget) {
        return false;
    }
    QWidget* target = _passThroughTarget;
    if (event->type() == QEvent::MouseButtonRelease) {
        // The release ends the redirect but is still forwarded to the saved target.
        _passThroughTarget = nullptr;
    }
    // The event is rebuilt with its local position in the target's coordinates; the scene and
    // global positions are kept.
    const QPointF local = target->mapFromGlobal(mouse->globalPosition());
    QMouseEvent forwarded(event->type(), local, mouse->scenePosition(), mouse->globalPosition(),
                          mouse->button(), mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
    QApplication::sendEvent(target, &forwarded);
    return true;
}

// Layout -----------------------------------------------------------------------------------------------

QSizeF View::intrinsicContentSize() const {
    // By default neither axis has an intrinsic size.
    return {kNoIntrinsicMetric, kNoIntrinsicMetric};
}

double View::intrinsicHeightForWidth(double /*width*/) const {
    return kNoIntrinsicMetric;
}

void View::invalidateIntrinsicContentSize() {
    // Only a tree that already has an engine hears of the change.
    if (LayoutEngine* engine = existingEngine()) {
        engine->itemChanged(this);
    }
}

double View::contentHuggingPriorityForAxis(Axis axis) const {
    // Horizontal is slot 0 of the pair, vertical is slot 1.
    return _hugging[axisIndex(axis)];
}

void View::setContentHuggingPriorityForAxis(double priority, Axis axis) {
    _hugging[axisIndex(axis)] = priority;
    invalidateIntrinsicContentSize();
}

double View::contentCompressionResistancePriorityForAxis(Axis axis) const {
    return _compressionResistance[axisIndex(axis)];
}

void View::setContentCompressionResistancePriorityForAxis(double priority, Axis axis) {
    _compressionResistance[axisIndex(axis)] = priority;
    invalidateIntrinsicContentSize();
}

void View::setTranslatesAutoresizingMaskIntoConstraints(bool translates) {
    if (_translatesAutoresizing == translates) {
        return;
    }
    _translatesAutoresizing = translates;
    invalidateIntrinsicContentSize();
}

void View::addConstraint(const ConstraintPtr& constraint) {
    if (constraint) {
        // Activation decides where the constraint is installed; this view is not passed on.
        constraint->setActive(true);
    }
}

void View::addConstraints(const Constraints& constraints) {
    LayoutConstraint::activateConstraints(constraints);
}

void View::removeConstraint(const ConstraintPtr& constraint) {
    // Only a constraint installed on this view is deactivated; any other is left alone.
    if (constraint && constraint->installedOn() == this) {
        constraint->setActive(false);
    }
}

void View::removeConstraints(const Constraints& constraints) {
    for (const ConstraintPtr& constraint : constraints) {
        removeConstraint(constraint);
    }
}

void View::discardLayout() {
    if (_engine) {
        _engine->discard();
    }
}

LayoutEngine* View::existingEngine() {
    // The engine is owned by the root of the tree, so every view in a tree shares it.
    return rootView()->_engine.get();
}

LayoutEngine* View::engine() {
    View* root = rootView();
    if (!root->_engine) {
        // Created lazily on the root the first time any view in the tree needs one.
        root->_engine = std::make_unique<LayoutEngine>(root);
    }
    return root->_engine.get();
}

void View::updateConstraints() {}

void View::layoutSubviews() {
    if (LayoutEngine* engine = existingEngine(); engine && engine->isDirty()) {
        engine->solve();
    }
}

void View::setNeedsUpdateConstraints() {
    _needsUpdateConstraints = true;
    scheduleLayoutPass();
}

void View::updateConstraintsIfNeeded() {
    // Repeats because one pass can mark views again; after eight rounds it stops even if views
    // still ask.
    for (int round = 0; round < kMaxLayoutRounds && subtreeNeedsUpdateConstraints(); ++round) {
        runUpdateConstraintsPass();
    }
}

bool View::subtreeNeedsUpdateConstraints() const {
    if (_needsUpdateConstraints) {
        return true;
    }
    const QList<View*> views = subviews();
    return std::any_of(views.begin(), views.end(),
                       [](const View* v) { return v->subtreeNeedsUpdateConstraints(); });
}

// Subviews first, as their owners rely on: a container's pass sees its parts' constraints in place.
void View::runUpdateConstraintsPass() {
    for (View* view : subviews()) {
        view->runUpdateConstraintsPass();
    }
    if (!_needsUpdateConstraints) {
        return;
    }
    _needsUpdateConstraints = false;
    // A controller's view hands the pass to its controller instead of running its own
    // updateConstraints.
    if (_viewController) {
        _viewController->updateViewConstraints();
    } else {
        updateConstraints();
    }
}

void View::setNeedsLayout() {
    _needsLayout = true;
    scheduleLayoutPass();
}

void View::layoutIfNeeded() {
    View* root = rootView();
    for (int round = 0; round < kMaxLayoutRounds; ++round) {
        root->updateConstraintsIfNeeded();
        // A round counts as work if the engine reports a solve or any view ran layoutSubviews. The
        // loop stops at the first round with neither, or after eight.
        const bool solved = root->_engine && root->_engine->solve();
        const bool laidOut = root->layoutSubtree();
        if (!solved && !laidOut) {
            break;
        }
    }
}

bool View::layoutSubtree() {
    bool laidOut = false;
    if (_needsLayout) {
        _needsLayout = false;
        layoutSubviews();
        laidOut = true;
    }
    for (View* view : subviews()) {
        // The call comes first so that || never skips laying out the remaining subviews.
        laidOut = view->layoutSubtree() || laidOut;
    }
    return laidOut;
}

void View::scheduleLayoutPass() {
    View* root = rootView();
    // Only roots that run layout passes schedule one, and at most one is queued at a time; further
    // requests before it runs are folded into it.
    if (!root->_runsLayoutPasses || root->_layoutPassScheduled) {
        return;
    }
    root->_layoutPassScheduled = true;
    // Queued, so a burst of changes in one event is laid out once, after the current code returns.
    QMetaObject::invokeMethod(
        root,
        [root] {
            // The flag is cleared before layout, so changes made during the pass queue another
            // one.
            root->_layoutPassScheduled = false;
            root->layoutIfNeeded();
        },
        Qt::QueuedConnection);
}

QSizeF View::systemLayoutSizeFittingSize(const QSizeF& targetSize) {
    // Constraints are brought up to date first so that the measurement sees them.
    updateConstraintsIfNeeded();
    return LayoutEngine::measure(this, targetSize);
}

} // namespace ui

/*
 * Implements a scrolling view whose bounds origin is the content offset, moved by finger-style
 * drags from the application-wide gesture filter, by the wheel and by animations. Drags and wheel
 * sessions both end in finishDragging, which picks a resting offset (a page, the momentum target
 * or back inside the edges) and animates to it. Every offset change goes through setContentOffset,
 * which notifies the delegate, listeners and the scroll views nested inside. A registry of live
 * scroll views lets one that moves, resizes or changes content size tell the ones within it that
 * their visible rectangle may have changed. A thin indicator shows the position only while the
 * content is moving.
 */
#include "platform/ui/lists/scroll_view.h"

#include "platform/ui/core/animation.h"
#include "platform/ui/lists/lists_style.h"
#include "platform/ui/lists/scroll_gesture.h"

#include <QPainter>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// A finger pulling past an edge moves the content this much of the way.
constexpr double kRubberBandFactor = 0.5;
// The wheel may pull the content this far past an edge before it stops.
constexpr double kMaximumWheelOverscroll = 90;
// Points one wheel notch (120 eighths of a degree) scrolls.
constexpr double kWheelNotchDistance = 60;
// A wheel session ends this long after its last event, then settles like a released drag.
constexpr int kWheelRestMilliseconds = 160;
// A release longer than this after the last move has no momentum.
constexpr int kMomentumWindowMilliseconds = 100;
// How far momentum carries the content: velocity times this many seconds.
constexpr double kMomentumSeconds = 0.35;
// Faster than this (points per second) turns a page even short of its middle.
constexpr double kPageFlickVelocity = 300;
// Durations of a momentum glide, of the return from past an edge and of a programmatic scroll; the
// indicator lingers for the hide delay after motion stops.
constexpr int kDecelerationMilliseconds = 450;
constexpr int kBounceBackMilliseconds = 300;
constexpr int kScrollAnimationMilliseconds = 300;
constexpr int kIndicatorHideMilliseconds = 500;
// Targets closer than this, in summed x and y distance, count as already reached and are not
// animated to.
constexpr double kMinimumMove = 0.5;

// Every scroll view alive, so that one that moves can tell those inside it.
std::vector<ScrollView*>& liveScrollViews() {
    // Views add themselves on construction and remove themselves on destruction, so the list holds
    // only live views.
    static std::vector<ScrollView*> views;
    return views;
}

} // namespace

// The thin bar that shows where the visible part lies while the content moves.
class ScrollIndicator : public QWidget {
public:
    explicit ScrollIndicator(QWidget* parent)
        : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ListsStyle::scrollIndicatorColor());
        // A corner radius of half the shorter side rounds the bar into a pill.
        const double radius = std::min(width(), height()) / 2.0;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
};

ScrollView::ScrollView(const QRectF& frame)
    : View(frame)
    , _wheelRestTimer(new QTimer(this))
    , _indicator(new ScrollIndicator(this)) {
    // Clipping hides content outside the bounds, which is what moving the bounds origin relies on.
    setClipsToBounds(true);
    ScrollGesture::install();
    _wheelRestTimer->setSingleShot(true);
    _wheelRestTimer->setInterval(kWheelRestMilliseconds);
    connect(_wheelRestTimer, &QTimer::timeout, this, [this] { wheelRested(); });
    liveScrollViews().push_back(this);
}

ScrollView::~ScrollView() {
    std::vector<ScrollView*>& views = liveScrollViews();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

void ScrollView::setContentSize(const QSizeF& size) {
    _contentSize = size;
    updateIndicator();
    // Nested views are told on a later pass of the event loop, so several size changes in a row
    // cost one notification.
    tellNestedScrollViewsLater();
    Q_EMIT contentSizeChanged(size);
}

QRectF ScrollView::visibleContentRect() const {
    QRectF visible = bounds();
    for (const View* outer = superview(); outer; outer = outer->superview()) {
        // Each ancestor's bounds, converted into this view's coordinates, cut away what that
        // ancestor clips; since the bounds origin is the content offset, the result is in content
        // coordinates.
        visible &= outer->convertRectToView(outer->bounds(), this);
    }
    return visible;
}

void ScrollView::tellNestedScrollViews() {
    // The targets are gathered first and held as guarded pointers, since a notification can create
    // or destroy scroll views and change the registry mid-loop.
    QList<QPointer<ScrollView>> nested;
    for (ScrollView* view : liveScrollViews()) {
        if (view != this && isAncestorOf(view)) {
            nested.append(view);
        }
    }
    for (const QPointer<ScrollView>& view : std::as_const(nested)) {
        if (view) {
            view->visibleContentRectMayHaveChanged();
        }
    }
}

void ScrollView::tellNestedScrollViewsLater() {
    if (_nestedToldLater) {
        return;
    }
    _nestedToldLater = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            _nestedToldLater = false;
            tellNestedScrollViews();
        },
        Qt::QueuedConnection);
}

void ScrollView::layoutDidSolveContentSize(const QSizeF& size) {
    // A negative dimension means the layout left it unsolved, so the current size is kept for that
    // axis.
    const QSizeF solved(size.width() >= 0 ? size.width() : _contentSize.width(),
                        size.height() >= 0 ? size.height() : _contentSize.height());
    if (solved != _contentSize) {
        setContentSize(solved);
    }
}

void ScrollView::setContentOffset(const QPointF& offset) {
    const QPointF old = contentOffset();
    // The bounds are set even when the offset is unchanged, but nothing further happens then, so
    // listeners hear only real moves.
    setBounds({offset, bounds().size()});
    if (offset == old) {
        return;
    }
    // The keyboard's pull is over before anything is drawn: nothing is laid out for it.
    if (!_pullingPastEnd) {
        didScroll();
        tellNestedScrollViews();
    }
    updateIndicator();
    Q_EMIT contentOffsetChanged(offset);
    if (ScrollViewDelegate* delegate = _delegate.get()) {
        delegate->scrollViewDidScroll(this);
    }
}

void ScrollView::setContentOffsetAnimated(const QPointF& offset, bool animated) {
    if (!animated) {
        _animation.reset();
        setContentOffset(offset);
        return;
    }
    animateTo(offset, kScrollAnimationMilliseconds, false);
}

void ScrollView::scrollRectToVisibleAnimated(const QRectF& rect, bool animated) {
    const QRectF shown = bounds();
    const auto nearest = [](double start, double length, double from, double to) {
        // Keeps the current offset when the rectangle already fits, aligns its start when it is
        // larger than the view or lies before it, and otherwise aligns its end: shown top 0 and
        // height 100 with a rectangle from 150 to 180 gives 80.
        if (to - from > length || from < start) {
            return from;
        }
        return to > start + length ? to - length : start;
    };
    const QPointF offset = clamped({nearest(shown.left(), shown.width(), rect.left(), rect.right()),
                                    nearest(shown.top(), shown.height(), rect.top(), rect.bottom())});
    if (offset != contentOffset()) {
        setContentOffsetAnimated(offset, animated);
    }
}

void ScrollView::setContentInset(const EdgeInsets& insets) {
    // Only the inset is stored; the content is not moved, so callers that change it adjust the
    // offset themselves.
    _contentInset = insets;
}

QPointF ScrollView::minimumContentOffset() const {
    return {-_contentInset.left, -_contentInset.top};
}

QPointF ScrollView::maximumContentOffset() const {
    const QPointF minimum = minimumContentOffset();
    const QSizeF size = bounds().size();
    // Content 500 tall in a 200-tall view with no insets gives a maximum of 300; content shorter
    // than the view leaves the maximum at the minimum.
    return {std::max(minimum.x(), _contentSize.width() + _contentInset.right - size.width()),
            std::max(minimum.y(), _contentSize.height() + _contentInset.bottom - size.height())};
}

// Always bouncing only counts while the view bounces at all; otherwise content that fits leaves the
// drag to the scroll view around it.
bool ScrollView::canScrollHorizontally() const {
    return _scrollEnabled &&
           ((_bounces && _alwaysBounceHorizontal) || maximumContentOffset().x() > minimumContentOffset().x());
}

bool ScrollView::canScrollVertically() const {
    return _scrollEnabled &&
           ((_bounces && _alwaysBounceVertical) || maximumContentOffset().y() > minimumContentOffset().y());
}

bool ScrollView::hasRoomAlong(Qt::Orientation axis) const {
    const QPointF room = maximumContentOffset() - minimumContentOffset();
    // Unlike canScrollHorizontally and canScrollVertically, bouncing alone does not count here:
    // there must be real distance between the edges.
    return _scrollEnabled && (axis == Qt::Horizontal ? room.x() : room.y()) > 0;
}

ScrollView* ScrollView::scrollViewTakingMoveAlong(const QList<ScrollView*>& chain, Qt::Orientation axis) {
    // The innermost view with real room along the axis wins; only if none has room does the
    // innermost one that would merely bounce take the move.
    const auto roomy = std::find_if(chain.begin(), chain.end(),
                                    [axis](const ScrollView* view) { return view->hasRoomAlong(axis); });
    if (roomy != chain.end()) {
        return *roomy;
    }
    const auto bouncing = std::find_if(chain.begin(), chain.end(), [axis](const ScrollView* view) {
        return axis == Qt::Horizontal ? view->canScrollHorizontally() : view->canScrollVertically();
    });
    return bouncing != chain.end() ? *bouncing : nullptr;
}

QList<ScrollView*> ScrollView::scrollViewsFromHere() {
    QList<ScrollView*> chain;
    for (QWidget* widget = this; widget; widget = widget->parentWidget()) {
        if (auto* scrollView = qobject_cast<ScrollView*>(widget)) {
            chain.append(scrollView);
        }
    }
    return chain;
}

QPointF ScrollView::clamped(const QPointF& offset) const {
    const QPointF minimum = minimumContentOffset();
    const QPointF maximum = maximumContentOffset();
    return {std::clamp(offset.x(), minimum.x(), maximum.x()),
            std::clamp(offset.y(), minimum.y(), maximum.y())};
}

// Past an edge the content follows the finger only part of the way, or not at all without bouncing.
QPointF ScrollView::rubberBanded(const QPointF& offset) const {
    const QPointF inside = clamped(offset);
    if (!_bounces) {
        return inside;
    }
    // With a maximum of 300 and a wanted 340, the content shows at 300 + 40 × 0.5 = 320.
    return inside + (offset - inside) * kRubberBandFactor;
}

// Drag ----------------------------------------------------------------------------------------------

bool ScrollView::touchesShouldBeginWithEventInContentView(const QMouseEvent* /*event*/, View* /*view*/) {
    return true;
}

void ScrollView::beginDragging(const QPointF& position) {
    stopScrolling();
    _dragging = true;
    _dragStartPosition = position;
    _dragStartOffset = contentOffset();
    _velocity = {};
    _lastMove.start();
    if (ScrollViewDelegate* delegate = _delegate.get()) {
        delegate->scrollViewWillBeginDragging(this);
    }
    Q_EMIT draggingBegan();
}

void ScrollView::dragTo(const QPointF& position) {
    if (!_dragging) {
        return;
    }
    // The offset is recomputed from the drag's starting point each time, so the rubber band does
    // not compound from move to move; a finger moving down gives a negative delta and scrolls
    // towards the top.
    QPointF delta = _dragStartPosition - position;
    if (!canScrollHorizontally()) {
        delta.setX(0);
    }
    if (!canScrollVertically()) {
        delta.setY(0);
    }
    const QPointF before = contentOffset();
    const QPointF wanted = _dragStartOffset + delta;
    setContentOffset(rubberBanded(wanted));
    // Velocity is the last move's change over its elapsed time, with at least one millisecond so
    // it never divides by zero.
    const double seconds = std::max<qint64>(_lastMove.restart(), 1) / 1000.0;
    _velocity = (contentOffset() - before) / seconds;
}

void ScrollView::endDragging() {
    if (!_dragging) {
        return;
    }
    _dragging = false;
    // A finger that paused before lifting leaves no momentum.
    if (_lastMove.elapsed() > kMomentumWindowMilliseconds) {
        _velocity = {};
    }
    finishDragging();
}

// Where the content comes to rest once the finger leaves: the nearest page, the point momentum
// carries it to, or back inside the edges.
QPointF ScrollView::restingOffsetAfterDrag() const {
    const QPointF offset = contentOffset();
    if (_pagingEnabled) {
        const QSizeF page = bounds().size();
        const auto pageTarget = [](double now, double start, double velocity, double length) {
            if (length <= 0) {
                return now;
            }
            // Pages are counted from the rounded start and current positions: with pages 200 tall,
            // a drag from 0 to 80 released at 400 points per second goes to page 1, offset 200,
            // although 80 is short of the middle.
            const double startPage = std::round(start / length);
            double page = std::round(now / length);
            if (velocity > kPageFlickVelocity) {
                page = std::max(page, startPage + 1);
            } else if (velocity < -kPageFlickVelocity) {
                page = std::min(page, startPage - 1);
            }
            return page * length;
        };
        return clamped({pageTarget(offset.x(), _dragStartOffset.x(), _velocity.x(), page.width()),
                        pageTarget(offset.y(), _dragStartOffset.y(), _velocity.y(), page.height())});
    }
    // Content held past an edge returns to that edge with no momentum.
    if (clamped(offset) != offset) {
        return clamped(offset);
    }
    // Momentum carries the content velocity times 0.35 s further: 1000 points per second adds 350,
    // then the edges clamp it.
    return clamped(offset + _velocity * kMomentumSeconds);
}

void ScrollView::finishDragging() {
    const QPointF target = restingOffsetAfterDrag();
    const bool overscrolled = clamped(contentOffset()) != contentOffset();
    const bool decelerate = (target - contentOffset()).manhattanLength() >= kMinimumMove;
    if (ScrollViewDelegate* delegate = _delegate.get()) {
        delegate->scrollViewDidEndDraggingWillDecelerate(this, decelerate);
    }
    Q_EMIT draggingEnded();
    if (decelerate) {
        // Returning from past an edge uses the shorter bounce duration.
        animateTo(target, overscrolled ? kBounceBackMilliseconds : kDecelerationMilliseconds, true);
    } else {
        updateIndicator();
    }
}

void ScrollView::stopScrolling() {
    if (_animation) {
        _animation->stop();
        _animation.reset();
    }
    _decelerating = false;
    if (_wheelScrolling) {
        _wheelRestTimer->stop();
        _wheelScrolling = false;
    }
}

// Animation ------------------------------------------------------------------------------------------

void ScrollView::animateTo(const QPointF& target, int milliseconds, bool decelerating) {
    stopScrolling();
    _decelerating = decelerating;
    // When animations finish immediately or there is nothing to do, the offset is set and the
    // arrival reported at once, so the delegate still hears that scrolling ended.
    if (animationsFinishImmediately() || target == contentOffset()) {
        setContentOffset(target);
        animationArrived(decelerating);
        return;
    }
    _animation = std::make_unique<QVariantAnimation>();
    _animation->setStartValue(contentOffset());
    _animation->setEndValue(target);
    _animation->setDuration(milliseconds);
    _animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(_animation.get(), &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setContentOffset(value.toPointF()); });
    connect(_animation.get(), &QVariantAnimation::finished, this, [this, target, decelerating] {
        setContentOffset(target);
        // Ownership is released and deletion deferred because the finished signal comes from the
        // animation object itself.
        _animation.release()->deleteLater();
        animationArrived(decelerating);
    });
    _animation->start();
}

void ScrollView::animationArrived(bool decelerating) {
    _decelerating = false;
    updateIndicator();
    ScrollViewDelegate* delegate = _delegate.get();
    if (!delegate) {
        return;
    }
    if (decelerating) {
        delegate->scrollViewDidEndDecelerating(this);
    } else {
        delegate->scrollViewDidEndScrollingAnimation(this);
    }
}

// Wheel -----------------------------------------------------------------------------------------------

void ScrollView::wheelEvent(QWheelEvent* event) {
    // Touchpads give pixels directly; a mouse notch of 120 eighths of a degree becomes 60 points.
    QPointF delta = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 120.0 * kWheelNotchDistance
                                                 : QPointF(event->pixelDelta());
    // Which view takes each axis is decided over the whole chain from this view outwards, so only
    // one view in it handles a given axis.
    const QList<ScrollView*> chain = scrollViewsFromHere();
    const ScrollView* upright = scrollViewTakingMoveAlong(chain, Qt::Vertical);
    const bool takesSideways = scrollViewTakingMoveAlong(chain, Qt::Horizontal) == this;
    // A plain wheel turns sideways content that no scroll view around it takes upright turns for.
    if (!upright && takesSideways && delta.x() == 0) {
        delta = {delta.y(), 0};
    }
    if (!takesSideways) {
        delta.setX(0);
    }
    if (upright != this) {
        delta.setY(0);
    }
    if (delta.isNull()) {
        // Ignored wheel events go on to the parent widget, where an enclosing scroll view gets its
        // chance.
        event->ignore();
        return;
    }
    event->accept();
    if (!_wheelScrolling) {
        beginWheelSession();
    }
    // Wheel deltas are positive when turning up or left, which moves the content towards its
    // start.
    QPointF wanted = contentOffset() - delta;
    const QPointF inside = clamped(wanted);
    if (_bounces) {
        const QPointF over = wanted - inside;
        const auto limit = [](double value) {
            return std::clamp(value, -kMaximumWheelOverscroll, kMaximumWheelOverscroll);
        };
        // Past an edge the wheel moves the content fully, but never more than 90 points beyond it.
        wanted = inside + QPointF(limit(over.x()), limit(over.y()));
    } else {
        wanted = inside;
    }
    setContentOffset(wanted);
    // Restarting the single-shot timer on each event keeps the session open until the wheel has
    // been still for 160 ms.
    _wheelRestTimer->start();
}

void ScrollView::beginWheelSession() {
    stopScrolling();
    _wheelScrolling = true;
    _dragStartOffset = contentOffset();
    _velocity = {};
    if (ScrollViewDelegate* delegate = _delegate.get()) {
        delegate->scrollViewWillBeginDragging(this);
    }
    Q_EMIT draggingBegan();
}

void ScrollView::wheelRested() {
    _wheelScrolling = false;
    _velocity = {};
    // With no velocity, the session settles only by returning inside the edges when it ended past
    // one.
    finishDragging();
}

void ScrollView::pullPastEnd() {
    // Simulates a pull 90 points past the bottom and its return in one step: the delegate sees a
    // drag begin, end with deceleration, and the deceleration end, while the content finishes at
    // its starting offset clamped inside the edges.
    if (!_bounces || !canScrollVertically()) {
        return;
    }
    const QPointF rest = contentOffset();
    // The flag is restored on return from this method.
    const QScopedValueRollback pulling(_pullingPastEnd, true);
    beginWheelSession();
    setContentOffset({rest.x(), maximumContentOffset().y() + kMaximumWheelOverscroll});
    _wheelScrolling = false;
    if (ScrollViewDelegate* delegate = _delegate.get()) {
        delegate->scrollViewDidEndDraggingWillDecelerate(this, true);
    }
    Q_EMIT draggingEnded();
    setContentOffset(clamped(rest));
    animationArrived(true);
}

// Indicator ------------------------------------------------------------------------------------------

void ScrollView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    updateIndicator();
    tellNestedScrollViews();
}

void ScrollView::moveEvent(QMoveEvent* event) {
    View::moveEvent(event);
    // A move changes what the ancestors clip of this view as well as of its nested ones.
    visibleContentRectMayHaveChanged();
    tellNestedScrollViews();
}

void ScrollView::updateIndicator() {
    const bool moving = _dragging || _decelerating || _wheelScrolling;
    const QSizeF size = bounds().size();
    // Only one bar shows, the vertical one when both axes overflow.
    const bool vertical =
        _showsVerticalIndicator && _contentSize.height() > size.height() && size.height() > 0;
    const bool horizontal =
        !vertical && _showsHorizontalIndicator && _contentSize.width() > size.width() && size.width() > 0;
    if (!moving || (!vertical && !horizontal)) {
        if (_indicator->isVisible()) {
            // Hiding waits for the delay and checks again, so motion that resumes in the meantime
            // keeps the bar up.
            QTimer::singleShot(kIndicatorHideMilliseconds, _indicator, [this] {
                if (!_dragging && !_decelerating && !_wheelScrolling) {
                    _indicator->hide();
                }
            });
        }
        return;
    }
    const double thickness = ListsStyle::kScrollIndicatorThickness;
    const QPointF offset = contentOffset();
    QRectF rect;
    if (vertical) {
        // The bar's length is the visible share of the content but at least four thicknesses: a
        // 200-tall view over 800 of content gives 50, travelling 150, and an offset of 300 of the
        // 600 scrollable puts its top at 75.
        const double length = std::max(thickness * 4, size.height() * size.height() / _contentSize.height());
        const double travel = size.height() - length;
        const double progress = std::clamp(offset.y() / (_contentSize.height() - size.height()), 0.0, 1.0);
        rect = {size.width() - thickness - 2, travel * progress, thickness, length};
    } else {
        const double length = std::max(thickness * 4, size.width() * size.width() / _contentSize.width());
        const double travel = size.width() - length;
        const double progress = std::clamp(offset.x() / (_contentSize.width() - size.width()), 0.0, 1.0);
        rect = {travel * progress, size.height() - thickness - 2, length, thickness};
    }
    _indicator->setGeometry(rect.toRect());
    _indicator->raise();
    _indicator->show();
}

} // namespace ui

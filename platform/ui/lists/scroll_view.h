#pragma once

#include "platform/ui/controls/edge_insets.h"
#include "platform/ui/controls/weak_delegate.h"
#include "platform/ui/core/view.h"

#include <QElapsedTimer>
#include <QPointF>
#include <QSizeF>
#include <memory>

class QMouseEvent;
class QTimer;
class QVariantAnimation;

namespace ui {

class ScrollIndicator;
class ScrollView;

// What a scroll view tells about its scrolling; every method is optional.
class ScrollViewDelegate : public Delegate {
public:
    virtual void scrollViewDidScroll(ScrollView* /*scrollView*/) {}
    virtual void scrollViewWillBeginDragging(ScrollView* /*scrollView*/) {}
    // `decelerate`: the content moves on after the finger left (momentum, a page or a bounce back).
    virtual void scrollViewDidEndDraggingWillDecelerate(ScrollView* /*scrollView*/, bool /*decelerate*/) {}
    virtual void scrollViewDidEndDecelerating(ScrollView* /*scrollView*/) {}
    // After setContentOffsetAnimated(..., true) arrived.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView* /*scrollView*/) {}
};

// A view whose bounds origin is the content offset: its subviews lie in content coordinates and it
// shows the part of the content under its bounds. A mouse drag moves the content like a finger (with
// momentum, rubber-banding past the edges and paging); the wheel scrolls it and counts as a drag that
// ends when the wheel rests. A move along which the view cannot scroll goes to the scroll view around
// it. Constraints that tie its subviews to its edges place them in the
// content, whose size they then set; without such constraints the content size is the one set by hand.
class ScrollView : public View {
    Q_OBJECT

public:
    explicit ScrollView(const QRectF& frame = {});
    ~ScrollView() override;

    [[nodiscard]] ScrollViewDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }

    [[nodiscard]] QSizeF contentSize() const { return _contentSize; }
    // Emits contentSizeChanged on every set, also when the size is the same.
    void setContentSize(const QSizeF& size);
    [[nodiscard]] QPointF contentOffset() const { return bounds().topLeft(); }
    // Not clamped, as on the phone; the drag and the animations keep to the scrollable range.
    void setContentOffset(const QPointF& offset);
    void setContentOffsetAnimated(const QPointF& offset, bool animated);
    // Scrolls the least distance that shows `rect` (in content coordinates), within the scrollable range.
    void scrollRectToVisibleAnimated(const QRectF& rect, bool animated);
    [[nodiscard]] EdgeInsets contentInset() const { return _contentInset; }
    void setContentInset(const EdgeInsets& insets);

    [[nodiscard]] bool isScrollEnabled() const { return _scrollEnabled; }
    void setScrollEnabled(bool enabled) { _scrollEnabled = enabled; }
    [[nodiscard]] bool isPagingEnabled() const { return _pagingEnabled; }
    void setPagingEnabled(bool enabled) { _pagingEnabled = enabled; }
    [[nodiscard]] bool bounces() const { return _bounces; }
    void setBounces(bool bounces) { _bounces = bounces; }
    // Lets the content bounce vertically even when it is not taller than the view.
    [[nodiscard]] bool alwaysBounceVertical() const { return _alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool bounces) { _alwaysBounceVertical = bounces; }
    [[nodiscard]] bool alwaysBounceHorizontal() const { return _alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool bounces) { _alwaysBounceHorizontal = bounces; }
    [[nodiscard]] bool showsVerticalScrollIndicator() const { return _showsVerticalIndicator; }
    void setShowsVerticalScrollIndicator(bool shows) { _showsVerticalIndicator = shows; }
    [[nodiscard]] bool showsHorizontalScrollIndicator() const { return _showsHorizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool shows) { _showsHorizontalIndicator = shows; }
    // Kept for the screens that switch it off; touches reach the content at once either way.
    [[nodiscard]] bool delaysContentTouches() const { return _delaysContentTouches; }
    void setDelaysContentTouches(bool delays) { _delaysContentTouches = delays; }

    [[nodiscard]] bool isDragging() const { return _dragging; }
    [[nodiscard]] bool isDecelerating() const { return _decelerating; }

    // The offsets the content can rest at.
    [[nodiscard]] QPointF minimumContentOffset() const;
    [[nodiscard]] QPointF maximumContentOffset() const;
    [[nodiscard]] bool canScrollHorizontally() const;
    [[nodiscard]] bool canScrollVertically() const;
    // Whether the content is longer than the view along `axis`, so that it moves and does not only bounce.
    [[nodiscard]] bool hasRoomAlong(Qt::Orientation axis) const;
    // Of `chain` (innermost first, as scroll views lie inside each other), the one that follows a move
    // along `axis`: the innermost with room along it, else the innermost that bounces along it, else
    // none. A view that cannot scroll along a move so hands it to the scroll view around it.
    [[nodiscard]] static ScrollView* scrollViewTakingMoveAlong(const QList<ScrollView*>& chain,
                                                               Qt::Orientation axis);

    // Drag entry points, in window coordinates; the mouse drives them and tests may call them.
    void beginDragging(const QPointF& position);
    void dragTo(const QPointF& position);
    void endDragging();
    // A finger that touches the content stops it where it is.
    void stopScrolling();
    // The keyboard's turn of the wheel at the end of the content: a wheel session that pulls the
    // content as far past its bottom as the wheel may and lets go there, so that what acts on the
    // wheel's pull (a pull control, a list's next page) acts; the content is back where it was at
    // once. Nothing where the wheel could not pull it.
    void pullPastEnd();
    // Whether content below `y` is still to be made: a list makes the views of its rows only as they
    // come into sight. Content laid out whole has none.
    [[nodiscard]] virtual bool hasUnmadeContentBelow(double /*y*/) const { return false; }

    // Asked as a touch begins on `view`, a view of the content; the touch reaches it only when the
    // answer is true (the default).
    [[nodiscard]] virtual bool touchesShouldBeginWithEventInContentView(const QMouseEvent* event, View* view);

    // The part of the content the window can show: the bounds, cut by the frames of every view around
    // this one (a table sized to all its rows shows only what its page scrolls into view).
    [[nodiscard]] QRectF visibleContentRect() const;

    [[nodiscard]] bool hasContentArea() const override { return true; }
    void layoutDidSolveContentSize(const QSizeF& size) override;

Q_SIGNALS:
    void contentSizeChanged(const QSizeF& size);
    void contentOffsetChanged(const QPointF& offset);
    // A drag (or a wheel session) began or ended; the pull controls act on these.
    void draggingBegan();
    void draggingEnded();

protected:
    // After every change of the content offset, before the delegate hears of it.
    virtual void didScroll() {}
    // After a scroll view around this one scrolled, changed size or laid its content out anew, or this
    // one moved: the visible part of the content may be another.
    virtual void visibleContentRectMayHaveChanged() {}

    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // This view and the scroll views around it, innermost first.
    [[nodiscard]] QList<ScrollView*> scrollViewsFromHere();
    [[nodiscard]] QPointF clamped(const QPointF& offset) const;
    [[nodiscard]] QPointF rubberBanded(const QPointF& offset) const;
    [[nodiscard]] QPointF restingOffsetAfterDrag() const;
    void finishDragging();
    // A wheel session (or the keyboard's) begins: the delegate and the pull controls hear of a drag.
    void beginWheelSession();
    void animateTo(const QPointF& target, int milliseconds, bool decelerating);
    void animationArrived(bool decelerating);
    void wheelRested();
    void updateIndicator();
    void tellNestedScrollViews();
    // Once the layout pass under way has placed the content.
    void tellNestedScrollViewsLater();

    WeakDelegate<ScrollViewDelegate> _delegate;
    QSizeF _contentSize;
    EdgeInsets _contentInset;
    bool _scrollEnabled = true;
    bool _pagingEnabled = false;
    bool _bounces = true;
    bool _alwaysBounceVertical = false;
    bool _alwaysBounceHorizontal = false;
    bool _showsVerticalIndicator = true;
    bool _showsHorizontalIndicator = true;
    bool _delaysContentTouches = true;
    bool _nestedToldLater = false;

    bool _dragging = false;
    bool _decelerating = false;
    bool _wheelScrolling = false;
    bool _pullingPastEnd = false;
    QPointF _dragStartPosition;
    QPointF _dragStartOffset;
    QPointF _velocity; // points per second, of the content offset
    QElapsedTimer _lastMove;
    std::unique_ptr<QVariantAnimation> _animation;
    QTimer* _wheelRestTimer;
    ScrollIndicator* _indicator;
};

} // namespace ui

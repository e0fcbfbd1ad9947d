#include "platform/ui/accessibility/covered.h"

#include "platform/ui/accessibility/modal_layer.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/core/view.h"
#include "platform/ui/lists/scroll_view.h"

#include <QImage>
#include <QWidget>

namespace ui {

namespace {

// Whether scrolling can bring the view, which lies in `scrollView`'s content, under its bounds.
bool liesInScrollRange(const QWidget* view, const ScrollView* scrollView) {
    const QRectF inContent =
        QRectF(view->mapTo(scrollView, QPoint()), view->size()).translated(scrollView->contentOffset());
    const QPointF least = scrollView->minimumContentOffset();
    const QPointF most = scrollView->maximumContentOffset();
    const QRectF range(least, QSizeF(most.x() - least.x() + scrollView->width(),
                                     most.y() - least.y() + scrollView->height()));
    return inContent.intersects(range);
}

// A control laid over texts and pictures beside it, in the view that holds them all, is the zone that
// opens what they tell, not a cover.
bool isTapZoneOver(const View* hit, const QWidget* view) {
    const auto* shown = qobject_cast<const View*>(view);
    return qobject_cast<const Control*>(hit) && shown && !shown->isUserInteractionEnabled() &&
           hit->parentWidget() && hit->parentWidget()->isAncestorOf(view);
}

// The view that holds `upper` among the children of the view that holds both it and `lower`.
const QWidget* branchHolding(const QWidget* upper, const QWidget* lower) {
    const QWidget* branch = upper;
    while (branch->parentWidget() && !branch->parentWidget()->isAncestorOf(lower)) {
        branch = branch->parentWidget();
    }
    return branch;
}

// Whether `widget` or anything in it paints the pixel at `point` (in its coordinates).
bool paintsAt(const QWidget* widget, const QPoint& point) {
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(Qt::transparent);
    const_cast<QWidget*>(widget)->render(&pixel, QPoint(), QRegion(QRect(point, QSize(1, 1))),
                                         QWidget::DrawChildren);
    return qAlpha(pixel.pixel(0, 0)) > 0;
}

bool takesTouches(const QWidget* view) {
    const auto* shown = qobject_cast<const View*>(view);
    return !shown || shown->isUserInteractionEnabled();
}

// Whether a touch at `point` (in the view's coordinates) lands on a view drawn over it. A view that
// takes no touches (a picture, a text) lets them through to what lies under it: that is no cover. A
// picture or a text shows through what takes the touch over it but paints nothing there.
bool liesUnderAnother(const QWidget* view, const QPointF& point) {
    auto* root = qobject_cast<View*>(view->window());
    if (!root) {
        return false;
    }
    const View* hit = root->hitTest(view->mapTo(root, point) + root->bounds().topLeft());
    if (!hit || hit == view || view->isAncestorOf(hit) || hit->isAncestorOf(view) ||
        isTapZoneOver(hit, view) || !isDrawnOver(hit, view)) {
        return false;
    }
    const QWidget* over = branchHolding(hit, view);
    return takesTouches(view) || paintsAt(over, over->mapFrom(root, view->mapTo(root, point.toPoint())));
}

// The layer, what lies inside it and what holds it are not outside it.
bool isOutsideModalLayer(const QWidget* view, const QWidget* window) {
    const View* layer = topmostModalLayer(window);
    return layer && layer != view && !layer->isAncestorOf(view) && !view->isAncestorOf(layer);
}

} // namespace

QRect shownRect(const QWidget* view) {
    const QWidget* window = view->window();
    QRect shown(view->mapTo(window, QPoint()), view->size());
    for (const QWidget* parent = view->parentWidget(); parent && parent != window;
         parent = parent->parentWidget()) {
        shown &= QRect(parent->mapTo(window, QPoint()), parent->size());
    }
    return shown;
}

QMarginsF coveredEdges(const QWidget* view) {
    // A bar may leave a strip at the edge that takes no touches (where the status bar is drawn), so
    // the cover reaches to its furthest row in each half, not only as far as it runs unbroken.
    const double middle = view->width() / 2.0;
    const int height = view->height();
    int top = 0;
    int bottom = 0;
    for (int row = 0; row < height / 2; ++row) {
        if (liesUnderAnother(view, QPointF(middle, row + 0.5))) {
            top = row + 1;
        }
        if (liesUnderAnother(view, QPointF(middle, height - row - 0.5))) {
            bottom = row + 1;
        }
    }
    return {0, double(top), 0, double(bottom)};
}

bool isCovered(const QWidget* view) {
    const QWidget* window = view->window();
    if (isOutsideModalLayer(view, window)) {
        return true;
    }
    for (const QWidget* judged = view; judged && judged != window; judged = judged->parentWidget()) {
        const QRect shown = shownRect(judged);
        if (!shown.isEmpty()) {
            return liesUnderAnother(judged, QPointF(judged->mapFrom(window, shown.center())));
        }
        if (const auto* scrollView = qobject_cast<const ScrollView*>(judged->parentWidget());
            scrollView && !liesInScrollRange(judged, scrollView)) {
            return true;
        }
    }
    return false;
}

} // namespace ui

#include "platform/ui/accessibility/covered.h"

#include "platform/ui/accessibility/modal_layer.h"
#include "platform/ui/accessibility/tap.h"
#include "platform/ui/core/view.h"
#include "platform/ui/lists/scroll_view.h"

#include <QWidget>

namespace ui {

namespace {

// The part of the view its superviews let show, in the window's coordinates.
QRect shownRect(const QWidget* view, const QWidget* window) {
    QRect shown(view->mapTo(window, QPoint()), view->size());
    for (const QWidget* parent = view->parentWidget(); parent && parent != window;
         parent = parent->parentWidget()) {
        shown &= QRect(parent->mapTo(window, QPoint()), parent->size());
    }
    return shown;
}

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

bool isOutsideModalLayer(const QWidget* view, const QWidget* window) {
    const View* layer = topmostModalLayer(window);
    return layer && layer != view && !layer->isAncestorOf(view);
}

} // namespace

bool isCovered(const QWidget* view) {
    const QWidget* window = view->window();
    if (isOutsideModalLayer(view, window)) {
        return true;
    }
    for (const QWidget* judged = view; judged && judged != window; judged = judged->parentWidget()) {
        const QRect shown = shownRect(judged, window);
        if (!shown.isEmpty()) {
            return !tapReaches(judged, QPointF(judged->mapFrom(window, shown.center())));
        }
        if (const auto* scrollView = qobject_cast<const ScrollView*>(judged->parentWidget());
            scrollView && !liesInScrollRange(judged, scrollView)) {
            return true;
        }
    }
    return false;
}

} // namespace ui

/*
 * Keeps the page count and the current page in range, draws at most kMaximumPageDots dots centred
 * in the bounds, and turns a left-button release on the control's left or right half into a step
 * back or forward. Every setter calls update(), so the next paint shows the change. ValueChanged
 * is sent only when a tap actually moves the page.
 */
#include "platform/ui/lists/page_control.h"

#include "platform/ui/lists/lists_style.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace ui {

PageControl::PageControl(const QRectF& frame)
    : Control(frame)
    , _pageColor(ListsStyle::pageIndicatorColor())
    , _currentPageColor(ListsStyle::currentPageIndicatorColor()) {}

void PageControl::setNumberOfPages(int pages) {
    _numberOfPages = std::max(0, pages);
    // Pulls the current page back within the new count; with zero pages it becomes 0.
    setCurrentPage(_currentPage);
    invalidateIntrinsicContentSize();
}

void PageControl::setCurrentPage(int page) {
    // std::max keeps the upper bound at 0 or more, as std::clamp needs its bounds in order.
    _currentPage = std::clamp(page, 0, std::max(0, _numberOfPages - 1));
    update();
}

void PageControl::setHidesForSinglePage(bool hides) {
    _hidesForSinglePage = hides;
    update();
}

void PageControl::setPageIndicatorTintColor(const QColor& color) {
    _pageColor = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor& color) {
    _currentPageColor = color;
    update();
}

QSizeF PageControl::sizeForNumberOfPages(int pages) {
    const int count = std::clamp(pages, 0, ListsStyle::kMaximumPageDots);
    return {count * ListsStyle::kPageDotDiameter + std::max(0, count - 1) * ListsStyle::kPageDotSpacing,
            ListsStyle::kPageControlHeight};
}

QSizeF PageControl::intrinsicContentSize() const {
    return sizeForNumberOfPages(_numberOfPages);
}

void PageControl::drawRect(QPainter& painter, const QRectF& /*rect*/) {
    if (_numberOfPages == 0 || (_hidesForSinglePage && _numberOfPages == 1)) {
        return;
    }
    const QSizeF size = sizeForNumberOfPages(_numberOfPages);
    const double diameter = ListsStyle::kPageDotDiameter;
    // The row width comes from sizeForNumberOfPages, which is capped at the dot limit, so the
    // shown window is centred.
    double x = (bounds().width() - size.width()) / 2;
    const double y = (bounds().height() - diameter) / 2;
    const int dots = std::min(_numberOfPages, ListsStyle::kMaximumPageDots);
    // Centres the window on the current page, clamped to the ends: with 20 pages and page 12,
    // first = clamp(5, 0, 5) = 5, so pages 5 to 19 are shown; with page 2, first is 0.
    const int first = std::clamp(_currentPage - dots / 2, 0, _numberOfPages - dots);
    painter.setPen(Qt::NoPen);
    for (int page = first; page < first + dots; ++page) {
        painter.setBrush(page == _currentPage ? _currentPageColor : _pageColor);
        painter.drawEllipse(QRectF(x, y, diameter, diameter));
        x += diameter + ListsStyle::kPageDotSpacing;
    }
}

void PageControl::mouseReleaseEvent(QMouseEvent* event) {
    const bool inside = rect().contains(event->position().toPoint());
    const int before = _currentPage;
    if (inside && event->button() == Qt::LeftButton) {
        // At either end the clamp keeps the page where it is, so the check below sends nothing.
        setCurrentPage(_currentPage + (event->position().x() < width() / 2.0 ? -1 : 1));
    }
    Control::mouseReleaseEvent(event);
    if (_currentPage != before) {
        sendActionsForControlEvents(ControlEventValueChanged);
    }
}

} // namespace ui

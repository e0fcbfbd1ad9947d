/*
 * Shows images as horizontal pages of a paging scroll view, each as big as the carousel, with a
 * page control drawn over them. reloadData asks the data source for a count, drops every image
 * view and lays the pages out again. tilePages keeps image views only for the pages around the
 * current offset, creating missing ones and letting the data source fill them. Offset changes
 * update the page control and the tiling. A timer turns to the next page at the auto-scroll
 * interval, wrapping around, and pauses while the user drags. An event filter on the scroll view
 * turns a press and release into a selection of the current page.
 */
#include "platform/ui/lists/image_carousel.h"

#include "platform/ui/controls/image_view.h"
#include "platform/ui/lists/page_control.h"
#include "platform/ui/lists/scroll_view.h"

#include <QMouseEvent>
#include <QTimer>
#include <cmath>

namespace ui {

namespace {

// How far a left or right placed indicator sits from the side edge.
constexpr double kIndicatorMargin = 10;
// The indicator fills a strip this high along the bottom edge.
constexpr double kIndicatorHeight = 20;

} // namespace

ImageCarousel::ImageCarousel(const QRectF& frame)
    : View(frame)
    , _scrollView(new ScrollView)
    , _pageControl(new PageControl)
    , _autoScrollTimer(new QTimer(this)) {
    setClipsToBounds(true);
    _scrollView->setPagingEnabled(true);
    _scrollView->setShowsHorizontalScrollIndicator(false);
    _scrollView->setShowsVerticalScrollIndicator(false);
    // Lets eventFilter see the scroll view's mouse events before the scroll view does.
    _scrollView->installEventFilter(this);
    addSubview(_scrollView);
    _pageControl->setHidesForSinglePage(true);
    _pageControl->setUserInteractionEnabled(false);
    addSubview(_pageControl);
    connect(_scrollView, &ScrollView::contentOffsetChanged, this, [this] { pageChanged(); });
    // A finger on the pictures holds the automatic turning until it lets go.
    connect(_scrollView, &ScrollView::draggingBegan, _autoScrollTimer, &QTimer::stop);
    // Restarting with the stored interval starts the full countdown again; with an interval of
    // zero, the timer stays stopped.
    connect(_scrollView, &ScrollView::draggingEnded, this,
            [this] { setAutoScrollInterval(_autoScrollInterval); });
    connect(_autoScrollTimer, &QTimer::timeout, this, [this] { turnPage(); });
    // At construction there are no items, so this only sizes the scroll view and places the
    // indicator.
    layoutPages();
}

ImageCarousel::~ImageCarousel() = default;

void ImageCarousel::reloadData() {
    // Every image view is deleted; layoutPages recreates the ones near the current page through
    // tilePages.
    qDeleteAll(_imageViews);
    _imageViews.clear();
    ImageCarouselDataSource* source = _dataSource.get();
    _numberOfItems = source ? std::max(0, source->numberOfItemsInCarousel(this)) : 0;
    _pageControl->setNumberOfPages(_numberOfItems);
    layoutPages();
    // Brings the page control and the tiling in line with the new count.
    pageChanged();
}

ImageView* ImageCarousel::imageViewAtIndex(int index) const {
    return _imageViews.value(index);
}

int ImageCarousel::currentIndex() const {
    const double width = _scrollView->bounds().width();
    if (width <= 0 || _numberOfItems == 0) {
        return 0;
    }
    // Rounds to the nearest page: with a width of 300, an offset of 420 gives 1 and 480 gives 2,
    // clamped to the valid indices.
    return std::clamp(int(std::lround(_scrollView->contentOffset().x() / width)), 0, _numberOfItems - 1);
}

void ImageCarousel::scrollToIndexAnimated(int index, bool animated) {
    if (index < 0 || index >= _numberOfItems) {
        return;
    }
    _scrollView->setContentOffsetAnimated({index * _scrollView->bounds().width(), 0}, animated);
}

void ImageCarousel::setPageIndicatorPosition(CarouselPageIndicatorPosition position) {
    _indicatorPosition = position;
    layoutPages();
}

void ImageCarousel::setAutoScrollInterval(double seconds) {
    // A negative interval becomes zero, which stops automatic turning; 2.5 seconds starts a 2500
    // ms timer, and each call restarts the countdown.
    _autoScrollInterval = std::max(0.0, seconds);
    _autoScrollTimer->stop();
    if (_autoScrollInterval > 0) {
        _autoScrollTimer->start(int(_autoScrollInterval * 1000));
    }
}

void ImageCarousel::turnPage() {
    if (_numberOfItems > 1) {
        // Wraps from the last page to the first: with 3 items, page 2 turns to page 0.
        scrollToIndexAnimated((currentIndex() + 1) % _numberOfItems, true);
    }
}

void ImageCarousel::pageChanged() {
    _pageControl->setCurrentPage(currentIndex());
    tilePages();
}

void ImageCarousel::tilePages() {
    const QSizeF size = frame().size();
    const double offset = _scrollView->contentOffset().x();
    // The pages the scroll view shows now (two while it moves between them), and one on either side.
    const int first = size.width() > 0 ? int(std::floor(offset / size.width())) - 1 : 0;
    const int last = size.width() > 0 ? int(std::ceil(offset / size.width())) + 1 : 0;
    for (auto it = _imageViews.begin(); it != _imageViews.end();) {
        if (it.key() < first || it.key() > last) {
            delete it.value();
            it = _imageViews.erase(it);
        } else {
            ++it;
        }
    }
    ImageCarouselDataSource* source = _dataSource.get();
    // Clamped to existing pages; views for pages outside first to last were deleted above.
    for (int index = std::max(0, first); index <= std::min(last, _numberOfItems - 1); ++index) {
        // operator[] inserts a null entry for a new page, which is then filled in place.
        ImageView*& imageView = _imageViews[index];
        if (!imageView) {
            imageView = new ImageView;
            imageView->setClipsToBounds(true);
            imageView->setFrame({index * size.width(), 0, size.width(), size.height()});
            _scrollView->addSubview(imageView);
            if (source) {
                source->carouselSetUpImageViewAtIndex(this, imageView, index);
            }
        }
    }
}

void ImageCarousel::layoutSubviews() {
    View::layoutSubviews();
    layoutPages();
}

void ImageCarousel::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    layoutPages();
}

void ImageCarousel::layoutPages() {
    const QSizeF size = frame().size();
    // Read before the scroll view is resized, so the same page stays in view after the size
    // changes.
    const int index = currentIndex();
    _scrollView->setFrame({QPointF(), size});
    for (auto it = _imageViews.cbegin(); it != _imageViews.cend(); ++it) {
        it.value()->setFrame({it.key() * size.width(), 0, size.width(), size.height()});
    }
    _scrollView->setContentSize({_numberOfItems * size.width(), size.height()});
    _scrollView->setContentOffset({index * size.width(), 0});
    tilePages();

    const QSizeF dots = PageControl::sizeForNumberOfPages(_numberOfItems);
    // Centred by default, and moved to the left or right margin for those placements.
    const double top = size.height() - kIndicatorHeight;
    double left = (size.width() - dots.width()) / 2;
    if (_indicatorPosition == CarouselPageIndicatorPosition::BottomRight) {
        left = size.width() - dots.width() - kIndicatorMargin;
    } else if (_indicatorPosition == CarouselPageIndicatorPosition::BottomLeft) {
        left = kIndicatorMargin;
    }
    _pageControl->setFrame({left, top, dots.width(), kIndicatorHeight});
    _pageControl->setHidden(_indicatorPosition == CarouselPageIndicatorPosition::Hidden);
    // Keeps the indicator above the scroll view and its pages.
    _pageControl->raise();
}

// A press and release on the pictures without a drag between them is a tap on the current one.
bool ImageCarousel::eventFilter(QObject* watched, QEvent* event) {
    // Only scroll view events are filtered; presses are consumed, and a release inside the view
    // reports the current page to the delegate.
    if (watched != _scrollView) {
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && _numberOfItems > 0) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (_scrollView->rect().contains(mouse->position().toPoint())) {
            if (ImageCarouselDelegate* delegate = _delegate.get()) {
                delegate->carouselDidSelectItemAtIndex(this, currentIndex());
            }
        }
        return true;
    }
    return false;
}

} // namespace ui

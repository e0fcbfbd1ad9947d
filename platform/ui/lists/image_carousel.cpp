#include "platform/ui/lists/image_carousel.h"

#include "platform/ui/controls/image_view.h"
#include "platform/ui/lists/page_control.h"
#include "platform/ui/lists/scroll_view.h"

#include <QMouseEvent>
#include <QTimer>
#include <cmath>

namespace ui {

namespace {

constexpr double kIndicatorMargin = 10;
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
    _scrollView->installEventFilter(this);
    addSubview(_scrollView);
    _pageControl->setHidesForSinglePage(true);
    _pageControl->setUserInteractionEnabled(false);
    addSubview(_pageControl);
    connect(_scrollView, &ScrollView::contentOffsetChanged, this, [this] { pageChanged(); });
    // A finger on the pictures holds the automatic turning until it lets go.
    connect(_scrollView, &ScrollView::draggingBegan, _autoScrollTimer, &QTimer::stop);
    connect(_scrollView, &ScrollView::draggingEnded, this,
            [this] { setAutoScrollInterval(_autoScrollInterval); });
    connect(_autoScrollTimer, &QTimer::timeout, this, [this] { turnPage(); });
    layoutPages();
}

ImageCarousel::~ImageCarousel() = default;

void ImageCarousel::reloadData() {
    qDeleteAll(_imageViews);
    _imageViews.clear();
    ImageCarouselDataSource* source = _dataSource.get();
    const int count = source ? std::max(0, source->numberOfItemsInCarousel(this)) : 0;
    for (int index = 0; index < count; ++index) {
        auto* imageView = new ImageView;
        imageView->setClipsToBounds(true);
        _scrollView->addSubview(imageView);
        _imageViews.append(imageView);
    }
    _pageControl->setNumberOfPages(count);
    layoutPages();
    for (int index = 0; index < count && source; ++index) {
        source->carouselSetUpImageViewAtIndex(this, _imageViews[index], index);
    }
    pageChanged();
}

ImageView* ImageCarousel::imageViewAtIndex(int index) const {
    return _imageViews.value(index);
}

int ImageCarousel::currentIndex() const {
    const double width = _scrollView->bounds().width();
    if (width <= 0 || _imageViews.isEmpty()) {
        return 0;
    }
    return std::clamp(int(std::lround(_scrollView->contentOffset().x() / width)), 0,
                      int(_imageViews.size()) - 1);
}

void ImageCarousel::scrollToIndexAnimated(int index, bool animated) {
    if (index < 0 || index >= _imageViews.size()) {
        return;
    }
    _scrollView->setContentOffsetAnimated({index * _scrollView->bounds().width(), 0}, animated);
}

void ImageCarousel::setPageIndicatorPosition(CarouselPageIndicatorPosition position) {
    _indicatorPosition = position;
    layoutPages();
}

void ImageCarousel::setAutoScrollInterval(double seconds) {
    _autoScrollInterval = std::max(0.0, seconds);
    _autoScrollTimer->stop();
    if (_autoScrollInterval > 0) {
        _autoScrollTimer->start(int(_autoScrollInterval * 1000));
    }
}

void ImageCarousel::turnPage() {
    if (_imageViews.size() > 1) {
        scrollToIndexAnimated((currentIndex() + 1) % int(_imageViews.size()), true);
    }
}

void ImageCarousel::pageChanged() {
    _pageControl->setCurrentPage(currentIndex());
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
    const int index = currentIndex();
    _scrollView->setFrame({QPointF(), size});
    for (int i = 0; i < _imageViews.size(); ++i) {
        _imageViews[i]->setFrame({i * size.width(), 0, size.width(), size.height()});
    }
    _scrollView->setContentSize({_imageViews.size() * size.width(), size.height()});
    _scrollView->setContentOffset({index * size.width(), 0});

    const QSizeF dots = PageControl::sizeForNumberOfPages(int(_imageViews.size()));
    const double top = size.height() - kIndicatorHeight;
    double left = (size.width() - dots.width()) / 2;
    if (_indicatorPosition == CarouselPageIndicatorPosition::BottomRight) {
        left = size.width() - dots.width() - kIndicatorMargin;
    } else if (_indicatorPosition == CarouselPageIndicatorPosition::BottomLeft) {
        left = kIndicatorMargin;
    }
    _pageControl->setFrame({left, top, dots.width(), kIndicatorHeight});
    _pageControl->setHidden(_indicatorPosition == CarouselPageIndicatorPosition::Hidden);
    _pageControl->raise();
}

// A press and release on the pictures without a drag between them is a tap on the current one.
bool ImageCarousel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _scrollView) {
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && !_imageViews.isEmpty()) {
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

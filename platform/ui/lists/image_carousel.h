#pragma once

#include "platform/ui/controls/weak_delegate.h"
#include "platform/ui/core/view.h"

#include <QList>

class QTimer;

namespace ui {

class ImageCarousel;
class ImageView;
class PageControl;
class ScrollView;

// The pictures a carousel shows: how many, and a call per index that loads the picture into the image
// view the carousel hands over.
class ImageCarouselDataSource : public Delegate {
public:
    [[nodiscard]] virtual int numberOfItemsInCarousel(ImageCarousel* carousel) = 0;
    virtual void carouselSetUpImageViewAtIndex(ImageCarousel* carousel, ImageView* imageView, int index) = 0;
};

class ImageCarouselDelegate : public Delegate {
public:
    virtual void carouselDidSelectItemAtIndex(ImageCarousel* /*carousel*/, int /*index*/) {}
};

enum class CarouselPageIndicatorPosition { BottomCenter, BottomRight, BottomLeft, Hidden };

// A row of pictures a page each, swiped sideways, with a page indicator over them; it can turn its
// pages on its own.
class ImageCarousel : public View {
    Q_OBJECT

public:
    explicit ImageCarousel(const QRectF& frame = {});
    ~ImageCarousel() override;

    [[nodiscard]] ImageCarouselDataSource* dataSource() const { return _dataSource.get(); }
    void setDataSource(ImageCarouselDataSource* dataSource) { _dataSource = dataSource; }
    [[nodiscard]] ImageCarouselDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(ImageCarouselDelegate* delegate) { _delegate = delegate; }

    // Asks the data source again for the count and every picture.
    void reloadData();
    [[nodiscard]] int numberOfItems() const { return int(_imageViews.size()); }
    [[nodiscard]] ImageView* imageViewAtIndex(int index) const;
    [[nodiscard]] int currentIndex() const;
    void scrollToIndexAnimated(int index, bool animated);

    [[nodiscard]] CarouselPageIndicatorPosition pageIndicatorPosition() const { return _indicatorPosition; }
    void setPageIndicatorPosition(CarouselPageIndicatorPosition position);
    [[nodiscard]] PageControl* pageControl() const { return _pageControl; }
    // Seconds between automatic page turns; 0 (the default) turns none. Past the last page comes the first.
    [[nodiscard]] double autoScrollInterval() const { return _autoScrollInterval; }
    void setAutoScrollInterval(double seconds);

    void layoutSubviews() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutPages();
    void pageChanged();
    void turnPage();

    WeakDelegate<ImageCarouselDataSource> _dataSource;
    WeakDelegate<ImageCarouselDelegate> _delegate;
    ScrollView* _scrollView;
    PageControl* _pageControl;
    QList<ImageView*> _imageViews;
    CarouselPageIndicatorPosition _indicatorPosition = CarouselPageIndicatorPosition::BottomCenter;
    double _autoScrollInterval = 0;
    QTimer* _autoScrollTimer;
};

} // namespace ui

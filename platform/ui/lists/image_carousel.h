#pragma once

#include "platform/ui/controls/weak_delegate.h"
#include "platform/ui/core/view.h"

#include <QHash>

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
// pages on its own. Only the page shown and the pages beside it have image views, asked of the data
// source as they come near, so a carousel of any length costs three pages.
class ImageCarousel : public View {
    Q_OBJECT

public:
    explicit ImageCarousel(const QRectF& frame = {});
    ~ImageCarousel() override;

    [[nodiscard]] ImageCarouselDataSource* dataSource() const { return _dataSource.get(); }
    void setDataSource(ImageCarouselDataSource* dataSource) { _dataSource = dataSource; }
    [[nodiscard]] ImageCarouselDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(ImageCarouselDelegate* delegate) { _delegate = delegate; }

    // Asks the data source again for the count and the pictures near the page shown.
    void reloadData();
    [[nodiscard]] int numberOfItems() const { return _numberOfItems; }
    // The page's image view, or nullptr while the page is not near the one shown.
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
    // Makes image views for the pages near the one shown and lets go of the others.
    void tilePages();
    void pageChanged();
    void turnPage();

    WeakDelegate<ImageCarouselDataSource> _dataSource;
    WeakDelegate<ImageCarouselDelegate> _delegate;
    ScrollView* _scrollView;
    PageControl* _pageControl;
    int _numberOfItems = 0;
    QHash<int, ImageView*> _imageViews; // by index, near the page shown
    CarouselPageIndicatorPosition _indicatorPosition = CarouselPageIndicatorPosition::BottomCenter;
    double _autoScrollInterval = 0;
    QTimer* _autoScrollTimer;
};

} // namespace ui

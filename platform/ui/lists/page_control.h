#pragma once

#include "platform/ui/controls/control.h"

#include <QColor>

namespace ui {

// A row of dots, one per page, the current one highlighted; with more pages than fit, a window of
// dots around the current page. A tap on the left or right half moves to the page before or after and
// sends ValueChanged.
class PageControl : public Control {
    Q_OBJECT

public:
    explicit PageControl(const QRectF& frame = {});

    [[nodiscard]] int numberOfPages() const { return _numberOfPages; }
    void setNumberOfPages(int pages);
    // Kept within the pages.
    [[nodiscard]] int currentPage() const { return _currentPage; }
    void setCurrentPage(int page);
    [[nodiscard]] bool hidesForSinglePage() const { return _hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);
    [[nodiscard]] QColor pageIndicatorTintColor() const { return _pageColor; }
    void setPageIndicatorTintColor(const QColor& color);
    [[nodiscard]] QColor currentPageIndicatorTintColor() const { return _currentPageColor; }
    void setCurrentPageIndicatorTintColor(const QColor& color);

    [[nodiscard]] static QSizeF sizeForNumberOfPages(int pages);
    [[nodiscard]] QSizeF intrinsicContentSize() const override;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int _numberOfPages = 0;
    int _currentPage = 0;
    bool _hidesForSinglePage = false;
    QColor _pageColor;
    QColor _currentPageColor;
};

} // namespace ui

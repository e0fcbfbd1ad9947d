#pragma once

#include "platform/ui/core/view.h"

class QPainter;
class QTimer;

namespace ui {

// The large white spinner: twelve spokes turning while it animates, nothing while it stops.
class ActivityIndicatorView : public View {
    Q_OBJECT

public:
    static constexpr double kSide = 37;

    explicit ActivityIndicatorView(const QRectF& frame = {});

    void startAnimating();
    void stopAnimating();
    [[nodiscard]] bool isAnimating() const;
    [[nodiscard]] QSizeF intrinsicContentSize() const override { return {kSide, kSide}; }

    // Draws the spokes around `centre`, the one at `step` (0 to 11) brightest.
    static void drawSpokes(QPainter& painter, const QPointF& centre, int step);

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    QTimer* _spin;
    int _step = 0;
};

} // namespace ui

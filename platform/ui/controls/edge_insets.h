#pragma once

#include <QRectF>

namespace ui {

// Distances in points inward from each edge of a rectangle.
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    [[nodiscard]] bool operator==(const EdgeInsets& other) const = default;
    [[nodiscard]] QRectF insetRect(const QRectF& rect) const {
        return rect.adjusted(left, top, -right, -bottom);
    }
};

} // namespace ui

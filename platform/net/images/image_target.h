#pragma once

#include <QHashFunctions>
#include <QSize>
#include <QSizeF>
#include <QUrl>
#include <Qt>
#include <QtMath>

namespace net {

// Where a picture is drawn: a box of device pixels on a screen of `devicePixelRatio`, and how the
// picture fills it. A picture is decoded at no more pixels than the box shows of it:
// - IgnoreAspectRatio: stretched over the box, each side at most the box's;
// - KeepAspectRatio: fitted inside the box, keeping its shape;
// - KeepAspectRatioByExpanding: covering the box, keeping its shape; only the part inside is decoded.
// A picture is never decoded larger than its own size; an empty box asks for that size. A band asks
// for one part of a stretched picture only, a picture too tall to be held whole at the size it is
// drawn: the rows of the box from its top to its bottom, decoded at full sharpness.
struct ImageTarget {
    QSize pixels;
    Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio;
    qreal devicePixelRatio = 1;
    // Rows of the box; none: the whole box.
    int bandTop = 0;
    int bandBottom = 0;

    // The box of `points` on a screen of `ratio`, in whole device pixels.
    [[nodiscard]] static ImageTarget of(const QSizeF& points, qreal ratio, Qt::AspectRatioMode mode) {
        return {QSize(qCeil(points.width() * ratio), qCeil(points.height() * ratio)), mode, ratio};
    }

    [[nodiscard]] bool isBand() const { return bandBottom > bandTop; }

    friend bool operator==(const ImageTarget&, const ImageTarget&) = default;
};

inline size_t qHash(const ImageTarget& target, size_t seed = 0) {
    return qHashMulti(seed, target.pixels.width(), target.pixels.height(), int(target.mode),
                      target.devicePixelRatio, target.bandTop, target.bandBottom);
}

// A picture as one place draws it.
struct DrawnPicture {
    QUrl url;
    ImageTarget target;

    friend bool operator==(const DrawnPicture&, const DrawnPicture&) = default;
};

inline size_t qHash(const DrawnPicture& drawn, size_t seed = 0) {
    return qHashMulti(seed, drawn.url, drawn.target);
}

} // namespace net

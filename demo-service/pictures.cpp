/*
 * Draws placeholder pictures and hands them out as PNG bytes. draw picks the canvas size from the
 * kind and fills a diagonal gradient whose hue comes from a hash of the title. It then paints the
 * kind's motif and writes the title on top. png encodes the result and caches it per object under
 * kind and title. The same title always gets the same colour, and an unknown kind falls back to
 * the square canvas with the gift motif.
 */
#include "demo-service/pictures.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace demo {

namespace {

constexpr QSize kSquare(400, 400);
constexpr QSize kWide(640, 260);
constexpr QSize kAvatar(160, 160);

QColor baseColour(const QString& title) {
    const QByteArray digest = QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Md5);
    // The first digest byte picks the hue as byte * 360 / 256. Byte 0 gives 0 and byte 255 gives
    // 358, which stays inside the range fromHsv takes. Saturation and value are fixed, so only the
    // hue differs between titles.
    const int hue = (static_cast<unsigned char>(digest[0]) * 360) / 256;
    return QColor::fromHsv(hue, 150, 235);
}

void fillBackground(QPainter& painter, const QRect& area, const QColor& colour) {
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    gradient.setColorAt(0, colour.lighter(125));
    gradient.setColorAt(1, colour.darker(115));
    painter.fillRect(area, gradient);
}

void drawGift(QPainter& painter, const QRectF& box, const QColor& colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, 12, 12);
    painter.setBrush(colour.darker(140));
    // A 28-pixel ribbon runs down the middle and a 24-pixel band sits a quarter of the way down.
    // The two bow ellipses are centred 14 pixels above the box's top, so the box needs room above
    // it.
    painter.drawRect(QRectF(box.center().x() - 14, box.top(), 28, box.height()));
    painter.drawRect(QRectF(box.left(), box.top() + box.height() * 0.25, box.width(), 24));
    painter.drawEllipse(QPointF(box.center().x() - 26, box.top() - 14), 26, 16);
    painter.drawEllipse(QPointF(box.center().x() + 26, box.top() - 14), 26, 16);
}

void drawShop(QPainter& painter, const QRectF& area, const QColor& colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(area.adjusted(20, 60, -20, 0));
    const int stripes = 6;
    // Six awning stripes share the full width, alternating dark and white. On the 400 square the
    // motif is 240 wide, so each stripe is 40 pixels.
    const qreal width = area.width() / stripes;
    for (int i = 0; i < stripes; ++i) {
        painter.setBrush(i % 2 == 0 ? colour.darker(150) : QColor(Qt::white));
        painter.drawRect(QRectF(area.left() + i * width, area.top(), width, 60));
    }
    painter.setBrush(colour.darker(130));
    painter.drawRect(QRectF(area.center().x() - 35, area.bottom() - 110, 70, 110));
}

void drawLandscape(QPainter& painter, const QRectF& area, const QColor& colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 236, 150));
    // The sun is a circle of radius 40, placed 70 pixels in from the top-right corner. The hills
    // polygon then runs from the bottom-left corner over three peaks to the bottom-right corner.
    painter.drawEllipse(QPointF(area.right() - 70, area.top() + 70), 40, 40);
    QPainterPath hills;
    hills.moveTo(area.bottomLeft());
    hills.lineTo(area.left() + area.width() * 0.35, area.top() + area.height() * 0.45);
    hills.lineTo(area.left() + area.width() * 0.6, area.top() + area.height() * 0.7);
    hills.lineTo(area.left() + area.width() * 0.8, area.top() + area.height() * 0.5);
    hills.lineTo(area.bottomRight());
    hills.closeSubpath();
    painter.setBrush(colour.darker(160));
    painter.drawPath(hills);
}

void drawPerson(QPainter& painter, const QRectF& area, const QColor& colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour.lighter(160));
    // The head radius is a fifth of the width. The body ellipse is centred below the bottom edge,
    // so only its upper part shows. On a 160-pixel avatar the head is centred at y 60.8 with
    // radius 32, and the body at y 176.
    painter.drawEllipse(QPointF(area.center().x(), area.top() + area.height() * 0.38), area.width() * 0.2,
                        area.width() * 0.2);
    painter.drawEllipse(QPointF(area.center().x(), area.bottom() + area.height() * 0.1), area.width() * 0.38,
                        area.height() * 0.4);
}

void drawTitle(QPainter& painter, const QRect& area, const QString& title, int pixelSize) {
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    painter.setFont(font);
    // A translucent black copy shifted 2 pixels right and down is drawn first as a shadow, then
    // the white text over it.
    painter.setPen(QColor(0, 0, 0, 90));
    painter.drawText(area.translated(2, 2), Qt::AlignCenter | Qt::TextWordWrap, title);
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, title);
}

QImage draw(const QString& kind, const QString& title) {
    const QSize size = kind == QLatin1String("banner")   ? kWide
                       : kind == QLatin1String("avatar") ? kAvatar
                                                         : kSquare;
    // Format_RGB32 starts with undefined pixels, so the full-area background fill must come before
    // any motif.
    QImage image(size, QImage::Format_RGB32);
    const QColor colour = baseColour(title);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = image.rect();
    fillBackground(painter, area, colour);
    if (kind == QLatin1String("avatar")) {
        drawPerson(painter, area, colour);
        return image;
    }
    if (kind == QLatin1String("banner")) {
        drawLandscape(painter, area, colour);
        drawTitle(painter, area.adjusted(30, 30, -30, -30), title, 44);
        return image;
    }
    // The motif box spans 20% to 80% of the width and 20% to 65% of the height, which gives 80,
    // 80, 240, 180 on the 400 square.
    const QRectF motif(area.width() * 0.2, area.height() * 0.2, area.width() * 0.6, area.height() * 0.45);
    if (kind == QLatin1String("merchant")) {
        drawShop(painter, motif, colour);
    } else if (kind == QLatin1String("activity")) {
        // The activity kind paints the landscape over the whole canvas, not only the motif box.
        drawLandscape(painter, area, colour);
    } else {
        drawGift(painter, motif.adjusted(20, 30, -20, 0), colour);
    }
    // The title band has 20-pixel side margins and starts at 70% of the height, 28% tall. On the
    // 400 square it is QRect(20, 280, 360, 112), with the fractional values truncated to int.
    drawTitle(painter, QRect(20, area.height() * 0.7, area.width() - 40, area.height() * 0.28), title, 30);
    return image;
}

} // namespace

QByteArray Pictures::png(const QString& kind, const QString& title) {
    // Entries are never removed, so each kind and title pair is drawn and encoded at most once per
    // object.
    const QString key = kind + QLatin1Char('/') + title;
    const auto cached = _cache.constFind(key);
    if (cached != _cache.cend()) {
        return *cached;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into bytes, and it must be open for writing before save can
    // encode into it.
    buffer.open(QIODevice::WriteOnly);
    draw(kind, title).save(&buffer, "PNG");
    _cache.insert(key, bytes);
    return bytes;
}

} // namespace demo

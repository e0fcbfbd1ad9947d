/*
 * Paints the latest camera frame scaled to cover the widget, centred so that any overflow is
 * cropped equally on both sides.
 */
#include "platform/kits/qr/scanner_preview.h"

#include <QPainter>

namespace kits {

ScannerPreview::ScannerPreview(QWidget* parent)
    : QWidget(parent) {}

void ScannerPreview::showFrame(const QImage& frame) {
    _frame = frame;
    update();
}

void ScannerPreview::paintEvent(QPaintEvent*) {
    if (_frame.isNull()) {
        return;
    }
    QPainter painter(this);
    // A 640x480 frame in a 300x300 view is scaled to 400x300 and drawn at x = -50.
    const QSize filled = _frame.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRect target((width() - filled.width()) / 2, (height() - filled.height()) / 2, filled.width(),
                       filled.height());
    painter.drawImage(target, _frame);
}

} // namespace kits

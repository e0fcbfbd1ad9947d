/*
 * Paints the compiled-in launch image stretched over a fixed window the size of the main screen.
 */
#include "app/launch_screen.h"

#include "app/launch_image/launch_image.h"
#include "platform/ui/core/screen.h"

#include <QPainter>

LaunchScreen::LaunchScreen()
    : _image(launchImage()) {
    // Declaring opaque painting holds because paintEvent fills the whole rect with white before
    // drawing, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(ui::Screen::mainScreen().bounds().size().toSize());
    setWindowTitle(QStringLiteral("Quellary"));
}

void LaunchScreen::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(rect(), _image);
}

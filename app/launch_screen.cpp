#include "app/launch_screen.h"

#include "platform/ui/controls/image.h"
#include "platform/ui/core/screen.h"

#include <QPainter>

LaunchScreen::LaunchScreen()
    : _image(ui::imageNamed(QLatin1String(kImageName))) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(ui::Screen::mainScreen().bounds().size().toSize());
    setWindowTitle(QStringLiteral("Quellary"));
}

void LaunchScreen::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), Qt::white);
    painter.drawPixmap(rect(), _image);
}

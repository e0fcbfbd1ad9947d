/*
 * Shows a controller's white root view in a window through the test driver, and keeps that window
 * for the host's lifetime; layout first settles the driver, then forces a layout pass on that
 * root.
 */
#include "tests/widgets/widget_host.h"

#include "platform/ui/controls/color.h"
#include "tests/support/driver/driver.h"

#include <QDir>

WidgetHost::WidgetHost()
    : _controller(ui::ViewController::create()) {
    _controller->view()->setBackgroundColor(ui::Color::whiteColor());
    _window = driver::showWindow(_controller);
}

// Members are destroyed in reverse order, so the window goes before the controller it shows is
// released.
WidgetHost::~WidgetHost() = default;

ui::View* WidgetHost::root() const {
    return _controller->view();
}

void WidgetHost::layout() {
    driver::settle();
    root()->layoutIfNeeded();
}

QImage saveWidgetScreenshot(QWidget* view, const QString& name) {
    const QString folder = QDir::temp().filePath(QStringLiteral("quellary-widgets"));
    QDir().mkpath(folder);
    const QImage image = driver::grab(view);
    // The result of save is ignored, so the grab is returned even if writing it fails.
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    return image;
}

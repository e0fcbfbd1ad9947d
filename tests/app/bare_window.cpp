#include "app/startup_trace.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class PlainWindow : public QWidget {
public:
    PlainWindow() {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(320, 568); // the default screen the launch image fills
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override { QPainter(this).fillRect(rect(), Qt::white); }
};

} // namespace

// The start-up benchmark's baseline: the least a Qt program does to show a window of the launch
// screen's size, its first frame marked as the app marks its launch image.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    PlainWindow window;
    startup_trace::markFirstFrame(&window, QStringLiteral("launch-image-drawn"));
    window.show();
    return QApplication::exec();
}

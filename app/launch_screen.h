#pragma once

#include <QImage>
#include <QWidget>

// The launch image over a window of the main screen's size, shown while the app starts.
class LaunchScreen : public QWidget {
    Q_OBJECT

public:
    LaunchScreen();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage _image;
};

#pragma once

#include <QPixmap>
#include <QWidget>

// The launch image over a window of the main screen's size, shown while the app starts.
class LaunchScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr auto kImageName = "LaunchImage";

    LaunchScreen();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap _image;
};

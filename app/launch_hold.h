#pragma once

#include "app/launch_screen.h"

#include <QObject>
#include <functional>
#include <memory>

// Shows the launch image for "launch/hold_seconds" without holding up the event loop: once its
// first frame is out `shown` runs, when the hold is over `ended` does. close() takes the image
// away.
class LaunchHold : public QObject {
    Q_OBJECT

public:
    LaunchHold();
    ~LaunchHold() override;

    void start(std::function<void()> shown, std::function<void()> ended);
    void close();

private:
    std::unique_ptr<LaunchScreen> _screen;
};

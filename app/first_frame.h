#pragma once

#include <functional>

class QWidget;

// Runs `action` once the widget's first frame has gone out: on the turn of the event loop after
// its first paint. Nothing runs when the widget dies first.
void afterFirstFrame(QWidget* widget, std::function<void()> action);

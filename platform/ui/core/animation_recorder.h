#pragma once

#include <QRectF>

namespace ui {

class View;

// While the block of an animation runs, views report the values they had before it changed them.
void recordFrameChange(View* view, const QRectF& oldFrame);
void recordAlphaChange(View* view, double oldAlpha);

} // namespace ui

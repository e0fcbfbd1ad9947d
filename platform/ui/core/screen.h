#pragma once

#include <QRectF>

namespace ui {

// The phone's screen in points: "screen/width" x "screen/height" of the settings (320 x 568 by default).
class Screen {
public:
    [[nodiscard]] static Screen& mainScreen();

    [[nodiscard]] QRectF bounds() const;
    [[nodiscard]] double scale() const { return 1; }

private:
    Screen() = default;
};

} // namespace ui

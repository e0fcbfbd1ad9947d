#include "platform/ui/core/screen.h"

#include "platform/foundation/settings.h"

namespace ui {

namespace {

constexpr int kDefaultWidth = 320;
constexpr int kDefaultHeight = 568;

} // namespace

Screen& Screen::mainScreen() {
    static Screen screen;
    return screen;
}

// Read on every call, so a test can switch the screen size between windows.
QRectF Screen::bounds() const {
    const foundation::Settings& settings = foundation::Settings::shared();
    return {0, 0, double(settings.integer(QStringLiteral("screen/width"), kDefaultWidth)),
            double(settings.integer(QStringLiteral("screen/height"), kDefaultHeight))};
}

} // namespace ui

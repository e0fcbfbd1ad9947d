/*
 * Keeps one process-wide services object behind shared(), starting with a fallback that reads only
 * the main screen's height and has no device id. install swaps that object, and passing null
 * restores the fallback; the default colour image is a 1×1 pixmap.
 */
#include "widgets/app_delegate_services.h"

#include "platform/ui/core/screen.h"

namespace {

constexpr double kIPhone4sHeight = 480;

class ScreenOnlyServices : public AppDelegateServices {
public:
    [[nodiscard]] bool isIPhone4s() const override {
        return ui::Screen::mainScreen().bounds().height() == kIPhone4sHeight;
    }
    [[nodiscard]] QString deviceId() const override { return {}; }
};

std::shared_ptr<const AppDelegateServices>& installed() {
    // A function-local static, built on the first call, so its creation does not depend on the
    // order of static initialisers.
    static std::shared_ptr<const AppDelegateServices> services = std::make_shared<ScreenOnlyServices>();
    return services;
}

} // namespace

QPixmap AppDelegateServices::createImageWithColor(const QColor& color) const {
    QPixmap image(1, 1);
    image.fill(color);
    return image;
}

const AppDelegateServices& AppDelegateServices::shared() {
    // The reference points into the installed object, which the next install releases unless
    // another owner shares it.
    return *installed();
}

void AppDelegateServices::install(std::shared_ptr<const AppDelegateServices> services) {
    installed() = services ? std::move(services) : std::make_shared<ScreenOnlyServices>();
}

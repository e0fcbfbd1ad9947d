#include "app/app_module.h"
#include "app/launch_hold.h"
#include "platform/foundation/settings.h"
#include "platform/kits/core/module.h"
#include "platform/ui/accessibility/accessibility.h"

#include <QApplication>

// Shows the launch image with as little as possible loaded, then opens the app module behind it.
int main(int argc, char** argv) {
    ui::enableAccessibilityBridge();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quellary"));
    foundation::Settings::shared().loadFromArguments(QApplication::arguments()); // screen size, hold

    const AppModule* app = nullptr;
    const auto prepareApp = [&app] {
        if (!app) {
            app = kits::module<AppModule>("app"); // null when it cannot be opened; the log says why
        }
        if (app) {
            app->prepare();
        }
        return app != nullptr;
    };
    LaunchHold hold;
    hold.start(prepareApp, [&] {
        if (!prepareApp()) {
            QApplication::exit(1);
            return;
        }
        app->finishLaunching();
        hold.close();
    });
    const int status = QApplication::exec();
    if (app) {
        app->end();
    }
    return status;
}

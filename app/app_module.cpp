#include "app/app_module.h"

#include "app/app_delegate.h"
#include "app/launcher.h"
#include "platform/foundation/settings.h"
#include "platform/kits/core/module.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/accessibility/keyboard_navigation.h"
#include "platform/ui/controls/shake.h"
#include "platform/ui/core/qt_translations.h"

#include <QApplication>
#include <QCommandLineParser>

namespace {

// URLs the app was opened with: the arguments that are not options and carry a scheme.
QList<QUrl> openedUrls(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("config"), QStringLiteral("Settings file."), QStringLiteral("file")});
    parser.addPositionalArgument(QStringLiteral("url"), QStringLiteral("A URL to open."));
    parser.parse(arguments);
    QList<QUrl> urls;
    for (const QString& argument : parser.positionalArguments()) {
        const QUrl url(argument, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty()) {
            urls.append(url);
        }
    }
    return urls;
}

struct RunningApp {
    std::shared_ptr<AppDelegate> delegate;
    std::unique_ptr<Launcher> launcher;
};

// Ended by end() alone: a process that exits from inside its event loop (the X server gone) leaves
// the app as it stands, as it would a local of main, instead of tearing it down among the statics.
RunningApp* runningApp = nullptr;

void prepare() {
    if (runningApp) {
        return;
    }
    ui::installAccessibility();
    ui::installKeyboardNavigation();
    ui::installQtTranslations();
    ui::Shake::installShortcut();
    QApplication::setApplicationVersion(AppDelegate::shortVersion());
    foundation::Settings::shared().loadFromArguments(QApplication::arguments());
    runningApp = new RunningApp;
    runningApp->delegate = AppDelegate::create();
    runningApp->launcher = std::make_unique<Launcher>(runningApp->delegate, QVariantMap{},
                                                      openedUrls(QApplication::arguments()));
}

void finishLaunching() {
    prepare();
    runningApp->launcher->finishLaunching();
}

void end() {
    if (runningApp) {
        runningApp->launcher.reset();
        runningApp->delegate.reset();
        delete runningApp;
        runningApp = nullptr;
    }
}

const AppModule table{&prepare, &finishLaunching, &end};

} // namespace

QUELLARY_MODULE_TABLE(table)

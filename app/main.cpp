/*
 * Runs the whole app in one process. It sets up the QApplication, accessibility, translations and
 * the shake shortcut, and loads settings from the arguments. It then hands a new delegate and the
 * opened URLs to a Launcher and enters the event loop.
 */
#include "app/app_delegate.h"
#include "app/launcher.h"
#include "platform/foundation/settings.h"
#include "platform/ui/accessibility/accessibility.h"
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
    // parse() rather than process(): an unknown option or --help is not acted on here. Declaring
    // --config keeps its file value from being taken as a URL.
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

} // namespace

int main(int argc, char** argv) {
    ui::enableAccessibilityBridge();
    QApplication application(argc, argv);
    ui::installAccessibility();
    ui::installQtTranslations();
    ui::Shake::installShortcut();
    QApplication::setApplicationName(QStringLiteral("Quellary"));
    QApplication::setApplicationVersion(AppDelegate::shortVersion());
    foundation::Settings::shared().loadFromArguments(QApplication::arguments());

    const std::shared_ptr<AppDelegate> delegate = AppDelegate::create();
    // The launcher and the delegate are locals of main, so both live until exec() returns.
    Launcher launcher(delegate, {}, openedUrls(QApplication::arguments()));
    launcher.start();
    return QApplication::exec();
}

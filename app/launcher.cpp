/*
 * Holds the delegate, launch options, opened URLs and launch hold, plus the lifecycle tracker once
 * launched. start() runs the hold, whose end calls finishLaunching.
 */
#include "app/launcher.h"

#include "app/app_delegate.h"
#include "app/startup_trace.h"

Launcher::Launcher(std::shared_ptr<AppDelegate> delegate, QVariantMap launchOptions, QList<QUrl> openedUrls)
    : _delegate(std::move(delegate))
    , _launchOptions(std::move(launchOptions))
    , _openedUrls(std::move(openedUrls)) {}

Launcher::~Launcher() = default;

void Launcher::start() {
    _hold.start({}, [this] { finishLaunching(); });
}

void Launcher::finishLaunching() {
    _delegate->applicationDidFinishLaunchingWithOptions(_launchOptions);
    ui::Window* window = _delegate->window();
    // The window is read only after didFinishLaunching has run; both the trace mark and
    // ApplicationLifecycle accept a null window.
    startup_trace::markFirstFrame(window, QStringLiteral("root-drawn"));
    _hold.close();
    for (const QUrl& url : std::as_const(_openedUrls)) {
        _delegate->applicationOpenURLSourceApplicationAnnotation(url, QString(), QVariant());
    }
    // The lifecycle is created only after the delegate has finished launching and received its
    // URLs, so any didBecomeActive comes after them. hasLaunched() turns true from here on.
    _lifecycle = std::make_unique<ApplicationLifecycle>(*_delegate, window);
    _lifecycle->start();
    Q_EMIT launched();
}

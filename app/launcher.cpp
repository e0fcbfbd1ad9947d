#include "app/launcher.h"

#include "app/app_delegate.h"
#include "app/startup_trace.h"
#include "platform/foundation/settings.h"

#include <QTimer>

namespace {

constexpr double kDefaultHoldSeconds = 3;

} // namespace

Launcher::Launcher(std::shared_ptr<AppDelegate> delegate, QVariantMap launchOptions, QList<QUrl> openedUrls)
    : _delegate(std::move(delegate))
    , _launchOptions(std::move(launchOptions))
    , _openedUrls(std::move(openedUrls)) {}

Launcher::~Launcher() = default;

void Launcher::start() {
    _launchScreen = std::make_unique<LaunchScreen>();
    startup_trace::markFirstFrame(_launchScreen.get(), QStringLiteral("launch-image-drawn"));
    _launchScreen->show();
    const double hold =
        foundation::Settings::shared().real(QStringLiteral("launch/hold_seconds"), kDefaultHoldSeconds);
    QTimer::singleShot(std::max(0, int(hold * 1000)), this, &Launcher::finishLaunching);
}

void Launcher::finishLaunching() {
    startup_trace::mark(QStringLiteral("hold-ended"));
    _delegate->applicationDidFinishLaunchingWithOptions(_launchOptions);
    ui::Window* window = _delegate->window();
    startup_trace::markFirstFrame(window, QStringLiteral("root-drawn"));
    _launchScreen.reset();
    for (const QUrl& url : std::as_const(_openedUrls)) {
        _delegate->applicationOpenURLSourceApplicationAnnotation(url, QString(), QVariant());
    }
    _lifecycle = std::make_unique<ApplicationLifecycle>(*_delegate, window);
    _lifecycle->start();
    Q_EMIT launched();
}

#pragma once

#include "app/application_lifecycle.h"
#include "app/launch_hold.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <memory>

class AppDelegate;

// Runs a launch: shows the launch image for "launch/hold_seconds" without holding up the event
// loop, then lets the delegate finish launching, hands it the URLs the app was opened with and
// follows the app's lifecycle from then on. The app executable shows the launch image itself and
// calls finishLaunching() when its hold is over.
class Launcher : public QObject {
    Q_OBJECT

public:
    Launcher(std::shared_ptr<AppDelegate> delegate, QVariantMap launchOptions, QList<QUrl> openedUrls);
    ~Launcher() override;

    void start();
    void finishLaunching();
    [[nodiscard]] bool hasLaunched() const { return _lifecycle != nullptr; }
    [[nodiscard]] ApplicationLifecycle* lifecycle() const { return _lifecycle.get(); }

Q_SIGNALS:
    void launched();

private:
    std::shared_ptr<AppDelegate> _delegate;
    QVariantMap _launchOptions;
    QList<QUrl> _openedUrls;
    LaunchHold _hold;
    std::unique_ptr<ApplicationLifecycle> _lifecycle;
};

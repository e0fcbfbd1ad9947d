/*
 * Starts the demo service. It reads the port, fixture folder and token and session lifetimes from
 * the command line, and the storage secret, bucket and host from the shared settings. It validates
 * them and raises the open-file limit so that the connection cap fits under it. It then starts
 * DemoService and runs the Qt event loop. Invalid settings exit with 2 and a failed start exits
 * with 1.
 */
#include "demo-service/demo_service.h"
#include "demo-service/heap.h"
#include "platform/foundation/log.h"
#include "platform/foundation/settings.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QUrl>
#include <sys/resource.h>

namespace {

// Descriptors kept for the listening socket, fixture files, the log and Qt's own.
constexpr rlim_t kSpareDescriptors = 64;

// Raises the open-file limit as far as allowed and keeps the connections below it: a process out
// of descriptors can accept nothing more.
int connectionsTheProcessCanHold(int wanted) {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) {
        return wanted;
    }
    // Asks for the hard limit as the soft one; if setrlimit fails, the getrlimit that follows
    // reports the limit that actually holds.
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    getrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur == RLIM_INFINITY) {
        return wanted;
    }
    // The cap leaves kSpareDescriptors free: with a soft limit of 1024 and 4096 wanted,
    // connections become 960; a limit of 64 or less gives 0, because the inner min keeps the
    // unsigned subtraction from wrapping.
    return static_cast<int>(
        std::min<rlim_t>(wanted, files.rlim_cur - std::min(files.rlim_cur, kSpareDescriptors)));
}

demo::ServiceConfig configFrom(const QCommandLineParser& options, bool* valid) {
    const auto& settings = foundation::Settings::shared();
    demo::ServiceConfig config;
    config.dataFolder = options.value(QStringLiteral("data"));
    bool portValid = false;
    // toUInt accepts values far above 65535, so the port <= 65535 test in the validity check is
    // what rejects a port the cast to quint16 would truncate.
    const uint port = options.value(QStringLiteral("port")).toUInt(&portValid);
    bool lifetimeValid = false;
    config.tokenLifetimeSeconds = options.value(QStringLiteral("token-lifetime")).toInt(&lifetimeValid);
    bool sessionValid = false;
    config.sessionLifetimeSeconds =
        options.value(QStringLiteral("session-lifetime")).toLongLong(&sessionValid);
    config.port = static_cast<quint16>(port);
    config.formApiSecret = settings.string(QStringLiteral("storage/form_api_secret"));
    config.bucket = settings.string(QStringLiteral("storage/bucket"));
    config.connectionLimits.maxConnections =
        connectionsTheProcessCanHold(config.connectionLimits.maxConnections);
    // Only the path part of the storage host URL is kept; an empty path leaves the config's
    // default storagePath in place.
    const QString storagePath = QUrl(settings.string(QStringLiteral("storage/host"))).path();
    if (!storagePath.isEmpty()) {
        config.storagePath = storagePath;
    }
    *valid = portValid && port <= 65535 && lifetimeValid && config.tokenLifetimeSeconds > 0 && sessionValid &&
             config.sessionLifetimeSeconds > 0 && !config.formApiSecret.isEmpty() && !config.bucket.isEmpty();
    return config;
}

} // namespace

int main(int argc, char** argv) {
    demo::keepFreedMemoryNearby();
    // The service draws its pictures off screen; it never opens a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Quellary demo service on loopback"));
    options.addHelpOption();
    options.addOption({QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1."), QStringLiteral("port"),
                       QStringLiteral("8080")});
    options.addOption({QStringLiteral("data"), QStringLiteral("Fixture folder (read only)."),
                       QStringLiteral("dir"), QStringLiteral(QUELLARY_DEMO_DATA_DIR)});
    options.addOption({QStringLiteral("config"), QStringLiteral("Settings file."), QStringLiteral("file")});
    options.addOption({QStringLiteral("token-lifetime"), QStringLiteral("Access-token lifetime in seconds."),
                       QStringLiteral("seconds"), QStringLiteral("900")});
    options.addOption(
        {QStringLiteral("session-lifetime"),
         QStringLiteral("Seconds from a password login until its session ends, renewed or not."),
         QStringLiteral("seconds"), QString::number(demo::TokenStore::kDefaultSessionSeconds)});
    // process prints help and exits on --help, and reports and exits on an unknown option or a
    // missing option value.
    options.process(app);
    // configFrom reads the storage keys from the shared settings, so the settings are loaded from
    // the arguments before it runs.
    foundation::Settings::shared().loadFromArguments(app.arguments());

    bool valid = false;
    const demo::ServiceConfig config = configFrom(options, &valid);
    if (!valid) {
        foundation::log(QStringLiteral(
            "invalid --port, --token-lifetime or --session-lifetime, or no storage secret or bucket in the "
            "settings"));
        return 2;
    }
    demo::DemoService service(config);
    QString error;
    if (!service.start(&error)) {
        foundation::log(error);
        return 1;
    }
    foundation::log(
        QStringLiteral("Quellary demo service on %1 (fixtures %2, tokens last %3 s, sessions %4 s)")
            .arg(service.origin(), config.dataFolder, QString::number(config.tokenLifetimeSeconds),
                 QString::number(config.sessionLifetimeSeconds)));
    return app.exec();
}

// Runs secret-store operations in a process of its own, so that a test can check what another
// process finds in the desktop's secret service:
//     secret_store_probe SERVICE set:KEY=VALUE get:KEY remove:KEY ...
// prints one line per operation ("done", "found:VALUE" or "missing"), then "persistent" when
// the secrets went to the secret service or "memory" when they stayed in this process.

#include "platform/kits/secret/keychain_backend.h"
#include "platform/kits/secret/secret_store.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

void print(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) {
        return 2;
    }
    kits::SecretStore store(kits::KeychainBackend::forSession(arguments.takeFirst()));
    for (const QString& operation : arguments) {
        const QString name = operation.section(u':', 0, 0);
        const QString argument = operation.section(u':', 1);
        if (name == u"set") {
            store.setSecret(argument.section(u'=', 0, 0), argument.section(u'=', 1));
            print(QStringLiteral("done"));
        } else if (name == u"get") {
            const std::optional<QString> value = store.readSecret(argument);
            print(value ? QStringLiteral("found:") + *value : QStringLiteral("missing"));
        } else if (name == u"remove") {
            store.removeSecret(argument);
            print(QStringLiteral("done"));
        } else {
            return 2;
        }
    }
    print(store.isPersistent() ? QStringLiteral("persistent") : QStringLiteral("memory"));
    return 0;
}

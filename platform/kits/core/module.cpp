/*
 * Opens each kit module library at most once per process and caches the answer by name, a null
 * answer for a library that failed included, so a failure is logged once and never retried.
 */
#include "platform/kits/core/module.h"

#include "platform/foundation/log.h"

#include <QLibrary>
#include <QMutex>
#include <map>
#include <string>

namespace kits {

const void* moduleTable(const char* name) {
    static QMutex mutex;
    static std::map<std::string, const void*> tables; // modules stay open for the process
    const QMutexLocker lock(&mutex);
    if (const auto it = tables.find(name); it != tables.end()) {
        return it->second;
    }
    QLibrary library(QStringLiteral(QUELLARY_MODULE_DIR "/libquellary_module_%1").arg(QLatin1String(name)));
    const void* table = nullptr;
    if (!library.load()) {
        foundation::log(QStringLiteral("Unable to open the %1 module: %2")
                            .arg(QLatin1String(name), library.errorString()));
    } else if (const auto entry =
                   reinterpret_cast<const void* (*)()>(library.resolve("quellary_module_table"))) {
        // The table pointer stays usable because the library is never unloaded; QLibrary's
        // destructor does not unload it.
        table = entry();
    } else {
        foundation::log(QStringLiteral("The %1 module has no table.").arg(QLatin1String(name)));
    }
    tables.emplace(name, table);
    return table;
}

} // namespace kits

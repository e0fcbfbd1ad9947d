#include "platform/foundation/log.h"

#include <cstdio>

namespace foundation {

void log(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

} // namespace foundation

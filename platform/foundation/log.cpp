/*
 * Sends each log line to one replaceable sink, or to standard error when none is set; a mutex
 * guards the stored sink, which setLogSink swaps and returns.
 */
#include "platform/foundation/log.h"

#include <QMutex>
#include <cstdio>

namespace foundation {

namespace {

QMutex& sinkMutex() {
    static QMutex mutex;
    return mutex;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

} // namespace

void log(const QString& line) {
    LogSink sink;
    {
        QMutexLocker lock(&sinkMutex());
        // The sink is copied under the lock and called outside it, so a sink that calls setLogSink
        // does not deadlock on the mutex.
        sink = currentSink();
    }
    if (sink) {
        sink(line);
        return;
    }
    const QByteArray bytes = line.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

LogSink setLogSink(LogSink sink) {
    QMutexLocker lock(&sinkMutex());
    return std::exchange(currentSink(), std::move(sink));
}

} // namespace foundation

/*
 * LogRecorder installs a sink that appends each log line while the object lives, and its
 * destructor reinstates the sink that was active before, so recorders nest in stack order.
 */
#pragma once

#include "platform/foundation/log.h"

#include <QStringList>

// Captures the log lines written while it lives.
class LogRecorder {
public:
    LogRecorder()
        : _previous(foundation::setLogSink([this](const QString& line) { _lines.append(line); })) {}
    ~LogRecorder() { foundation::setLogSink(_previous); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    [[nodiscard]] const QStringList& lines() const { return _lines; }

private:
    QStringList _lines;
    foundation::LogSink _previous;
};

#pragma once

#include <QtGlobal>

namespace demo {

// The service's time in seconds since 1970; tests move it forward to expire tokens and codes.
class Clock {
public:
    [[nodiscard]] qint64 now() const;
    void advance(qint64 seconds) { _offset += seconds; }
    // Stops the wall clock's part, so only advance() moves the time: limits counted to the second
    // do not depend on how fast a test runs.
    void freeze() { _frozenAt = now() - _offset; }

private:
    qint64 _offset = 0;
    qint64 _frozenAt = 0;
};

} // namespace demo

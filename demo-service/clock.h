#pragma once

#include <QtGlobal>

namespace demo {

// The service's time in seconds since 1970; tests move it forward to expire tokens and codes.
class Clock {
public:
    [[nodiscard]] qint64 now() const;
    void advance(qint64 seconds) { _offset += seconds; }

private:
    qint64 _offset = 0;
};

} // namespace demo

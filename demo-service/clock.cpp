/*
 * Time is the frozen instant, or wall-clock seconds, plus the advanced offset.
 */
#include "demo-service/clock.h"

#include <QDateTime>

namespace demo {

qint64 Clock::now() const {
    return (_frozenAt != 0 ? _frozenAt : QDateTime::currentSecsSinceEpoch()) + _offset;
}

} // namespace demo

#include "demo-service/clock.h"

#include <QDateTime>

namespace demo {

qint64 Clock::now() const {
    return QDateTime::currentSecsSinceEpoch() + _offset;
}

} // namespace demo

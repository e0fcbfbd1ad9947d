#pragma once

#include <QString>

namespace foundation {

// A failure as callbacks report it: a domain, a code and a text for people.
struct Error {
    QString domain;
    qint64 code = 0;
    QString localizedDescription;
};

} // namespace foundation

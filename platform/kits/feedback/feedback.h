#pragma once

#include <QString>

namespace kits {

// The in-app feedback kit: given its application key at start-up.
class Feedback {
public:
    static void setAppkey(const QString& appKey);
    [[nodiscard]] static QString appkey();
};

} // namespace kits

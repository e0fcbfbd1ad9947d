#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace kits {

// Opens tel:, mailto: and web links with the desktop's handlers. The links are made from
// server text, so only these schemes open, a tel: link keeps only digits, "+" and "-", and a
// mailto: link keeps only its address.
class UrlOpener {
public:
    using Handler = std::function<bool(const QUrl& url)>;

    // False for a link that is not allowed or that no handler opened.
    static bool openURL(const QString& link);
    // Tests replace the desktop's handler; an empty handler restores it.
    static void setHandler(Handler handler);

    // The link as it will be opened, or nothing when it is not allowed.
    [[nodiscard]] static std::optional<QUrl> safeUrl(const QString& link);
};

} // namespace kits

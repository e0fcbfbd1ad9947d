/*
 * Turns a link into a URL that is allowed to open, then opens it. safeUrl splits off the scheme,
 * sends tel, mailto and http(s) links to their own filters and refuses every other scheme. openURL
 * records the link together with the filtered result, then passes the URL to a handler set by
 * setHandler, or to QDesktopServices when none is set.
 */
#include "platform/kits/url_opener/url_opener.h"

#include "platform/kits/core/call_recorder.h"

#include <QDesktopServices>
#include <QRegularExpression>

namespace kits {

namespace {

// Empty by default; openURL reads that as "use the desktop's handler".
UrlOpener::Handler& handler() {
    static UrlOpener::Handler h;
    return h;
}

// The part after "scheme:" and an optional "//".
QString bodyAfterScheme(const QString& link, qsizetype colon) {
    QString body = link.mid(colon + 1);
    if (body.startsWith(QLatin1String("//"))) {
        body.remove(0, 2);
    }
    return body;
}

// "+1 (555) 123-4567" becomes "tel:+1555123-4567"; a body with no digit, "+" or "-" yields
// nothing.
std::optional<QUrl> telUrl(const QString& body) {
    QString number;
    for (const QChar c : body) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
            c == QLatin1Char('-')) {
            number.append(c);
        }
    }
    if (number.isEmpty()) {
        return std::nullopt;
    }
    return QUrl(QStringLiteral("tel:") + number);
}

// One plain address (local part, "@", a dotted domain); lists, headers and odd characters are refused.
std::optional<QUrl> mailtoUrl(const QString& body) {
    static const QRegularExpression kAddress(
        QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}$"));
    const QString address = body.section(QLatin1Char('?'), 0, 0).trimmed();
    if (!kAddress.match(address).hasMatch()) {
        return std::nullopt;
    }
    return QUrl(QStringLiteral("mailto:") + address);
}

std::optional<QUrl> webUrl(const QString& link) {
    // The whole link is parsed again; a URL without a host, such as "http:foo", is refused.
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

} // namespace

std::optional<QUrl> UrlOpener::safeUrl(const QString& link) {
    const qsizetype colon = link.indexOf(QLatin1Char(':'));
    // A colon at index 0 means an empty scheme, and -1 means there is no scheme at all.
    if (colon <= 0) {
        return std::nullopt;
    }
    // The scheme is compared trimmed and lowercased, so "HTTPS" is accepted too.
    const QString scheme = link.left(colon).trimmed().toLower();
    if (scheme == QLatin1String("tel")) {
        return telUrl(bodyAfterScheme(link, colon));
    }
    if (scheme == QLatin1String("mailto")) {
        return mailtoUrl(bodyAfterScheme(link, colon));
    }
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        return webUrl(link);
    }
    return std::nullopt;
}

bool UrlOpener::openURL(const QString& link) {
    const auto url = safeUrl(link);
    CallRecorder::shared().record("urlOpener", "openURL", {link, url ? url->toString() : QString()});
    if (!url) {
        return false;
    }
    // The result is whatever the handler or QDesktopServices::openUrl returns.
    return handler() ? handler()(*url) : QDesktopServices::openUrl(*url);
}

void UrlOpener::setHandler(Handler h) {
    handler() = std::move(h);
}

} // namespace kits

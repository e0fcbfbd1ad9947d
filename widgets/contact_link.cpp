#include "widgets/contact_link.h"

#include "platform/kits/url_opener/url_opener.h"
#include "widgets/prompt_alert.h"

namespace {

constexpr auto kCannotCall = "这台电脑无法拨打电话";
constexpr auto kCallElsewhere = "这台电脑无法拨打电话，请用手机拨打%1";
constexpr auto kCannotMail = "这台电脑无法发送邮件";
constexpr auto kMailElsewhere = "这台电脑无法发送邮件，请发邮件至%1";
constexpr auto kCannotOpen = "这台电脑无法打开这个链接";

// What the user is told about a link this computer did not open: the number or address only in
// the safe form the opener would have used.
QString cannotOpenMessage(const QString& link) {
    const QString scheme = link.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
    const std::optional<QUrl> url = kits::UrlOpener::safeUrl(link);
    const QString target = url ? url->path() : QString();
    if (scheme == u"tel") {
        return target.isEmpty() ? QString::fromUtf8(kCannotCall)
                                : QString::fromUtf8(kCallElsewhere).arg(target);
    }
    if (scheme == u"mailto") {
        return target.isEmpty() ? QString::fromUtf8(kCannotMail)
                                : QString::fromUtf8(kMailElsewhere).arg(target);
    }
    return QString::fromUtf8(kCannotOpen);
}

} // namespace

void openContactLink(const QString& link) {
    if (!kits::UrlOpener::openURL(link)) {
        showPromptAlert(cannotOpenMessage(link));
    }
}

/*
 * Keeps a process-wide list of connected services, each with the lowercase URL scheme it returns
 * through, and records every public call with CallRecorder under the "sharing" kit name. The
 * connect calls append to that list, and handleOpenURL and connectedServices read it. shareContent
 * hands its work to a connector installed with setConnector when there is one. Otherwise it copies
 * the content's text to the clipboard and reports success later on the main thread.
 */
#include "platform/kits/sharing/share_kit.h"

#include "platform/foundation/dispatch.h"
#include "platform/kits/core/call_recorder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

namespace kits {

namespace {

constexpr auto kKit = "sharing";

// One entry per connect call, so the same service can appear more than once.
struct Connection {
    ShareService service;
    QString scheme;
};

// A function-local static, so the list exists before the first connect call whatever the order of
// static initialisation.
std::vector<Connection>& connections() {
    static std::vector<Connection> list;
    return list;
}

// Lowercased because isReturnFromService lowercases the incoming scheme too, so matching ignores
// case: "wb" plus key "AB1" is stored as "wbab1".
void addConnection(ShareService service, const QString& scheme) {
    connections().push_back({service, scheme.toLower()});
}

// An empty scheme, as in a relative URL, is refused up front, so it never matches an entry whose
// scheme came out empty from an empty app id.
bool isReturnFromService(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return !scheme.isEmpty() && std::any_of(connections().begin(), connections().end(),
                                            [&scheme](const Connection& c) { return c.scheme == scheme; });
}

} // namespace

// The view is recorded as a QObject* so that it fits in a QVariant; _view is a QPointer and reads
// null once the widget is destroyed.
void ShareContainer::setIPadContainerWithViewArrowDirect(QWidget* view, int arrowDirection) {
    CallRecorder::shared().record(kKit, "setIPadContainerWithViewArrowDirect",
                                  {QVariant::fromValue(static_cast<QObject*>(view)), arrowDirection});
    _view = view;
    _arrowDirection = arrowDirection;
}

// Only records the call and changes no state.
void ShareKit::registerApp(const QString& appKey) {
    CallRecorder::shared().record(kKit, "registerApp", {appKey});
}

// The scheme is "wb" followed by the key, so key "123" gives "wb123"; the secret and redirect URI
// are only recorded.
void ShareKit::connectSinaWeibo(const QString& appKey, const QString& appSecret, const QString& redirectUri) {
    CallRecorder::shared().record(kKit, "connectSinaWeibo", {appKey, appSecret, redirectUri});
    addConnection(ShareService::SinaWeibo, QStringLiteral("wb") + appKey);
}

// Registers the same scheme as connectSinaWeibo, so calling both adds two entries, which
// connectedServices reports once.
void ShareKit::connectSinaWeiboWithSdk(const QString& appKey, const QString& appSecret,
                                       const QString& redirectUri, const QString& sdkClass) {
    CallRecorder::shared().record(kKit, "connectSinaWeiboWithSdk",
                                  {appKey, appSecret, redirectUri, sdkClass});
    addConnection(ShareService::SinaWeibo, QStringLiteral("wb") + appKey);
}

// QZone and QQ build the same "tencent"-prefixed scheme from the app id, so either call makes that
// return URL recognised.
void ShareKit::connectQZone(const QString& appId, const QString& appKey, const QString& qqApiClass,
                            const QString& qqAuthClass) {
    CallRecorder::shared().record(kKit, "connectQZone", {appId, appKey, qqApiClass, qqAuthClass});
    addConnection(ShareService::QZone, QStringLiteral("tencent") + appId);
}

void ShareKit::connectQQ(const QString& appId, const QString& qqApiClass, const QString& qqAuthClass) {
    CallRecorder::shared().record(kKit, "connectQQ", {appId, qqApiClass, qqAuthClass});
    addConnection(ShareService::QQ, QStringLiteral("tencent") + appId);
}

// The scheme is the app id itself, with no prefix.
void ShareKit::connectWeChat(const QString& appId, const QString& appSecret, const QString& weChatApiClass) {
    CallRecorder::shared().record(kKit, "connectWeChat", {appId, appSecret, weChatApiClass});
    addConnection(ShareService::WeChat, appId);
}

// The delegate is only recorded; the answer depends on the URL's scheme alone.
bool ShareKit::handleOpenURL(const QUrl& url, QObject* weChatDelegate) {
    CallRecorder::shared().record(kKit, "handleOpenURL", {url, QVariant::fromValue(weChatDelegate)});
    return isReturnFromService(url);
}

bool ShareKit::handleOpenURLSourceApplicationAnnotation(const QUrl& url, const QString& sourceApplication,
                                                        const QVariant& annotation, QObject* weChatDelegate) {
    CallRecorder::shared().record(kKit, "handleOpenURLSourceApplicationAnnotation",
                                  {url, sourceApplication, annotation, QVariant::fromValue(weChatDelegate)});
    return isReturnFromService(url);
}

// Only the URL is set, and data stays empty.
ShareImage ShareKit::imageWithUrl(const QString& url) {
    return ShareImage{url, {}};
}

ShareImage ShareKit::imageWithData(const QByteArray& data) {
    return ShareImage{{}, data};
}

// A container with no anchor view and arrow direction 0, to be filled in by
// setIPadContainerWithViewArrowDirect.
ShareContainer ShareKit::container() {
    return {};
}

// Keeps the first occurrence of each service, so connecting SinaWeibo, QQ and then SinaWeibo again
// gives [SinaWeibo, QQ].
QList<ShareService> ShareKit::connectedServices() {
    QList<ShareService> services;
    for (const auto& c : connections()) {
        if (!services.contains(c.service)) {
            services.append(c.service);
        }
    }
    return services;
}

// The switch covers every enumerator; the trailing empty return is reached only by a value outside
// them cast into the enum.
QString ShareKit::titleOfService(ShareService service) {
    switch (service) {
    case ShareService::SinaWeibo:
        return QStringLiteral("新浪微博");
    case ShareService::QZone:
        return QStringLiteral("QQ空间");
    case ShareService::QQ:
        return QStringLiteral("QQ");
    case ShareService::WeChat:
        return QStringLiteral("微信");
    }
    return {};
}

QString ShareKit::clipboardTextOfContent(const ShareContent& content) {
    if (content.url.isEmpty()) {
        return content.content;
    }
    return content.content.isEmpty() ? content.url : content.content + QLatin1Char('\n') + content.url;
}

namespace {
// Empty by default; an empty std::function tests false in shareContent, so setConnector({}) brings
// back the clipboard path.
ShareKit::Connector& replacedConnector() {
    static ShareKit::Connector connector;
    return connector;
}
} // namespace

void ShareKit::setConnector(Connector connector) {
    replacedConnector() = std::move(connector);
}

// The recorded arguments name the service by its display title, not by its enum value.
void ShareKit::shareContent(ShareService service, const ShareContent& content, const ShareResult& result) {
    CallRecorder::shared().record(kKit, "shareContent",
                                  {titleOfService(service), content.content, content.title, content.url});
    // An installed connector takes over the delivery of the result entirely; this path adds no
    // main-thread dispatch.
    if (replacedConnector()) {
        replacedConnector()(service, content, result);
        return;
    }
    // The result is dispatched rather than called inline, so the caller returns before the
    // callback runs; a null result is skipped.
    QGuiApplication::clipboard()->setText(clipboardTextOfContent(content));
    foundation::dispatchMain([result] {
        if (result) {
            result(ShareResponseState::Success, {});
        }
    });
}

} // namespace kits

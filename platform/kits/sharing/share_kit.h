#pragma once

#include "platform/kits/sharing/share_content.h"

#include <QList>
#include <QUrl>
#include <QVariant>
#include <functional>

namespace kits {

// The social-sharing kit: registered and connected to its services at start-up, handed the
// URLs the services return with, and asked to share. A connector here copies the text and the
// link to the clipboard and reports success.
class ShareKit {
public:
    static void registerApp(const QString& appKey);
    static void connectSinaWeibo(const QString& appKey, const QString& appSecret, const QString& redirectUri);
    static void connectSinaWeiboWithSdk(const QString& appKey, const QString& appSecret,
                                        const QString& redirectUri, const QString& sdkClass);
    static void connectQZone(const QString& appId, const QString& appKey, const QString& qqApiClass,
                             const QString& qqAuthClass);
    static void connectQQ(const QString& appId, const QString& qqApiClass, const QString& qqAuthClass);
    static void connectWeChat(const QString& appId, const QString& appSecret, const QString& weChatApiClass);

    // True when the URL is a connected service's return to the app (its scheme is "wb<key>",
    // "tencent<id>" or the WeChat app id).
    static bool handleOpenURL(const QUrl& url, QObject* weChatDelegate);
    static bool handleOpenURLSourceApplicationAnnotation(const QUrl& url, const QString& sourceApplication,
                                                         const QVariant& annotation, QObject* weChatDelegate);

    [[nodiscard]] static ShareImage imageWithUrl(const QString& url);
    [[nodiscard]] static ShareImage imageWithData(const QByteArray& data);
    [[nodiscard]] static ShareContainer container();

    // The services connected so far, in the order of connection, each once.
    [[nodiscard]] static QList<ShareService> connectedServices();
    [[nodiscard]] static QString titleOfService(ShareService service);

    // The sheet of `shareList` (empty: the connected services) over the key window; the anchor
    // matters only to a tablet layout. The result follows the user's choice. (share_sheet.cpp)
    static void showShareActionSheet(const ShareContainer& container, const QList<ShareService>& shareList,
                                     const ShareContent& content, bool statusBarTips,
                                     const QVariantMap& authOptions, const QVariantMap& shareOptions,
                                     const ShareResult& result);

    // Hands the content to the service's connector; the result arrives on the main thread.
    static void shareContent(ShareService service, const ShareContent& content, const ShareResult& result);
    using Connector =
        std::function<void(ShareService service, const ShareContent& content, const ShareResult& result)>;
    // Tests replace the connectors that copy to the clipboard; an empty one restores them.
    static void setConnector(Connector connector);
    [[nodiscard]] static QString clipboardTextOfContent(const ShareContent& content);
};

} // namespace kits

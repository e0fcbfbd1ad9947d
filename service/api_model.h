#pragma once

#include "platform/net/http/http_client.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

// The request object: knows the service's base URL and every endpoint's path and method, takes
// the request fields as a map and hands the decoded reply to a handler on the main thread.
// Every owner keeps its own; one object serves all of its owner's requests.
//
// Calling order: one endpoint method, setParameters() (the fields stay set until replaced, so
// an endpoint sent without it sends the previous fields again), startFetchingFromServerWithHandler().
// The handler is called exactly once, on the main thread, with the decoded reply (usually a
// map, but any JSON value) or with a failure map (ServiceReply::failureReply): "error" holds the
// failure's description, "unreachable" whether the service could not be reached at all.
// Nothing cancels a request: the handler keeps what it captured alive until it has run.
class APIModel {
public:
    using Handler = std::function<void(const QVariant& reply)>;

    static constexpr int kPost = 1;
    static constexpr int kGet = 0;

    APIModel();
    APIModel(const APIModel&) = delete;
    APIModel& operator=(const APIModel&) = delete;

    // The service's API host followed by "/custom/v1".
    [[nodiscard]] static QString baseUrl();
    // The service's API host (scheme, address and port, no trailing slash).
    [[nodiscard]] static QString apiHost();

    [[nodiscard]] const QString& subUrl() const { return _subUrl; }
    void setSubUrl(const QString& subUrl) { _subUrl = subUrl; }
    // 1 sends a POST, any other value a GET.
    [[nodiscard]] int httpMethodType() const { return _httpMethodType; }
    void setHttpMethodType(int type) { _httpMethodType = type; }
    [[nodiscard]] const QVariantMap& parameters() const { return _parameters; }
    void setParameters(const QVariantMap& parameters) { _parameters = parameters; }
    [[nodiscard]] net::HttpClient& manager() { return _manager; }

    // Sends the request with the path, method and fields as they are now.
    void startFetchingFromServerWithHandler(Handler handler);
    // The escaped request URL without fields, for pages shown in a web view.
    [[nodiscard]] QString urlString() const;
    [[nodiscard]] static QString APIShareGiftURLWithId(const QString& id);
    [[nodiscard]] static QString APIShareActivityURLWithId(const QString& id);

    // User-info store ("UserInfo.plist" in Documents; see UserInfoStore).
    [[nodiscard]] QString userInfoPath() const;
    void generateUserInfo();
    [[nodiscard]] std::optional<QVariantMap> loadUserInfo() const;
    // Answers whether the merge was written (see UserInfoStore::merge).
    bool saveUserInfoWithInfoDict(const QVariantMap& info);

    // Endpoints (GET).
    void APIGetCityList();
    void APIGetSubCityList();
    void APIGetBigCat();
    void APIGetSmallCat();
    // The product's HTML page; the id is escaped as one path segment.
    void APIGetProductInfoWithId(const QString& productId);
    // Endpoints (POST).
    void APIAppIndexTopImage();
    void APIAppIndexSixGift();
    void APIAppIndexFourActivity();
    void APIAppIndexSixTicket();
    void APIAppIndexFiveJob();
    void APIGetDeviceNoticeList();
    void APILogin();
    void APIDLogin();
    void APIRegist();
    void APIGetMsgCode();
    void APIValidMsgCode();
    void APIIsPhoneRegistered();
    void APIResetLoginPassword();
    void APIModifyLoginPassword();
    void APIModifyUserName();
    void APIModifyUserAvatar();
    void APIGetUserNoticeList();
    void APIGetAddressList();
    void APIAddAddress();
    void APIModifyAddress();
    void APIGetBusinessDetail();
    void APIGetProductList();
    void APIGetProductInfo();
    void APITriggerShopping();
    void APICreateTriggerOrder();
    void APIPayOrder();
    void APIGetAllOrder();
    void APIGetCaptchaDetail();
    void APIGetCaptchaList();
    void APIGetShoppingCart();
    void APIFollowProduct();
    void APIGetFollowedProductList();
    void APIGetMyWallet();
    void APIGetWalletDetail();
    void APIGetJobList();
    void APIGetJobListByBuid();
    void APIGetJobById();
    void APIGetActivityList();
    void APIGetActivityInfo();
    void APIGetUncommentList();
    void APIGetCommentedList();
    void APICreateComment();
    void APIGetCommentByPid();
    void APIGetBriefCommentByPid();

private:
    void select(int httpMethodType, const QString& subUrl);

    QString _subUrl;
    int _httpMethodType = kGet;
    QVariantMap _parameters;
    net::HttpClient _manager;
};

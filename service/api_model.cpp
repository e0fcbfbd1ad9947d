/*
 * Builds request URLs from the configured API host and sends the selected endpoint's fields
 * through the owned HTTP client. Each endpoint method only records a method type and path through
 * select, so nothing goes out until startFetchingFromServerWithHandler runs, and it sends whatever
 * parameters are set at that moment. Replies are JSON-decoded and passed to the one handler;
 * decode and transport failures are turned into ServiceReply failure replies. The share URLs are
 * built from the host alone, not from baseUrl, and the user-info methods forward to UserInfoStore.
 */
#include "service/api_model.h"

#include "platform/foundation/json.h"
#include "platform/foundation/settings.h"
#include "platform/foundation/url_escaping.h"
#include "service/service_reply.h"
#include "service/user_info_store.h"

APIModel::APIModel() = default;

QString APIModel::apiHost() {
    // Read from settings on every call, so a changed setting affects the next URL built.
    return foundation::Settings::shared().string(QStringLiteral("service/api_host"));
}

QString APIModel::baseUrl() {
    return QStringLiteral("%1/custom/v1").arg(apiHost());
}

// Replaces only the method and path; the parameters from the previous request stay set.
void APIModel::select(int httpMethodType, const QString& subUrl) {
    _httpMethodType = httpMethodType;
    _subUrl = subUrl;
}

QString APIModel::urlString() const {
    // Ids in the path are escaped already (one path segment each): keep their escapes.
    return foundation::legacyEscapedUrl(QStringLiteral("%1%2").arg(baseUrl(), _subUrl),
                                        foundation::ExistingEscapes::Keep);
}

void APIModel::startFetchingFromServerWithHandler(Handler handler) {
    // Stored once in a shared_ptr, so both callbacks can hold the handler without each copying the
    // std::function.
    auto shared = std::make_shared<Handler>(std::move(handler));
    auto success = [shared](const QByteArray& body) {
        foundation::JsonResult decoded = foundation::decodeJson(body);
        // Any decoded JSON value goes to the handler unchanged; a body that does not decode
        // becomes a failure reply flagged as reachable, since the service did answer.
        if (decoded.value) {
            (*shared)(*decoded.value);
        } else {
            (*shared)(ServiceReply::failureReply(decoded.errorDescription, false));
        }
    };
    // Transport errors carry the client's unreachable flag, which lets callers tell a dead network
    // from a refusal.
    auto failure = [shared](const foundation::Error& error) {
        (*shared)(
            ServiceReply::failureReply(error.localizedDescription, net::HttpClient::isUnreachable(error)));
    };
    // Only kPost sends a POST; kGet and any other value send a GET.
    if (_httpMethodType == kPost) {
        _manager.post(urlString(), _parameters, std::move(success), std::move(failure));
    } else {
        _manager.get(urlString(), _parameters, std::move(success), std::move(failure));
    }
}

// Lives under the host root rather than /custom/v1. The id is escaped as a single path segment, so
// a slash in it cannot add a path level.
QString APIModel::APIShareGiftURLWithId(const QString& id) {
    return QStringLiteral("%1/activity/product/getByID/%2")
        .arg(apiHost(), foundation::escapedPathSegment(id));
}

QString APIModel::APIShareActivityURLWithId(const QString& id) {
    return QStringLiteral("%1/activity/activity/getByID/%2")
        .arg(apiHost(), foundation::escapedPathSegment(id));
}

QString APIModel::userInfoPath() const {
    return UserInfoStore::path();
}

void APIModel::generateUserInfo() {
    UserInfoStore::generate();
}

std::optional<QVariantMap> APIModel::loadUserInfo() const {
    return UserInfoStore::load();
}

bool APIModel::saveUserInfoWithInfoDict(const QVariantMap& info) {
    return UserInfoStore::merge(info);
}

// GET endpoints: each one only records the method and path, and a send is still needed.
void APIModel::APIGetCityList() {
    select(kGet, QStringLiteral("/city/getCityList"));
}
void APIModel::APIGetSubCityList() {
    select(kGet, QStringLiteral("/city/getSubCityList"));
}
void APIModel::APIGetBigCat() {
    select(kGet, QStringLiteral("/category/getBigCat"));
}
void APIModel::APIGetSmallCat() {
    select(kGet, QStringLiteral("/category/getSmallCat"));
}
// The escapes put in the path here survive because urlString keeps existing escapes.
void APIModel::APIGetProductInfoWithId(const QString& productId) {
    select(kGet,
           QStringLiteral("/product/getProductDetail/%1").arg(foundation::escapedPathSegment(productId)));
}
// POST endpoints from here on: each one only records the method and path, so its fields must be
// set through setParameters before sending.
void APIModel::APIAppIndexTopImage() {
    select(kPost, QStringLiteral("/common/appIndexTopImage"));
}
void APIModel::APIAppIndexSixGift() {
    select(kPost, QStringLiteral("/common/appIndexSixGift"));
}
void APIModel::APIAppIndexFourActivity() {
    select(kPost, QStringLiteral("/common/appIndexFourActivity"));
}
void APIModel::APIAppIndexSixTicket() {
    select(kPost, QStringLiteral("/common/appIndexSixTicket"));
}
void APIModel::APIAppIndexFiveJob() {
    select(kPost, QStringLiteral("/common/appIndexFiveJob"));
}
void APIModel::APIGetDeviceNoticeList() {
    select(kPost, QStringLiteral("/common/getDeviceNoticeList"));
}
// The password login, which FetchAccessToken falls back to on a second failed renewal.
void APIModel::APILogin() {
    select(kPost, QStringLiteral("/user/login"));
}
// The token renewal login, which FetchAccessToken sends with the stored phone and access token.
void APIModel::APIDLogin() {
    select(kPost, QStringLiteral("/user/dlogin"));
}
void APIModel::APIRegist() {
    select(kPost, QStringLiteral("/user/regist"));
}
void APIModel::APIGetMsgCode() {
    select(kPost, QStringLiteral("/user/getMsgCode"));
}
void APIModel::APIValidMsgCode() {
    select(kPost, QStringLiteral("/user/validMsgCode"));
}
void APIModel::APIIsPhoneRegistered() {
    select(kPost, QStringLiteral("/user/isPhoneRegisted"));
}
void APIModel::APIResetLoginPassword() {
    select(kPost, QStringLiteral("/user/resetLoginPassword"));
}
void APIModel::APIModifyLoginPassword() {
    select(kPost, QStringLiteral("/user/modifyLoginPassword"));
}
void APIModel::APIModifyUserName() {
    select(kPost, QStringLiteral("/user/modifyUserName"));
}
void APIModel::APIModifyUserAvatar() {
    select(kPost, QStringLiteral("/user/modifyUserAvatar"));
}
void APIModel::APIGetUserNoticeList() {
    select(kPost, QStringLiteral("/user/getUserNoticeList"));
}
void APIModel::APIGetAddressList() {
    select(kPost, QStringLiteral("/user/getAddressList"));
}
void APIModel::APIAddAddress() {
    select(kPost, QStringLiteral("/user/addAddress"));
}
void APIModel::APIModifyAddress() {
    select(kPost, QStringLiteral("/user/modifyAddress"));
}
void APIModel::APIGetBusinessDetail() {
    select(kPost, QStringLiteral("/user/getBusinessDetail"));
}
void APIModel::APIGetProductList() {
    select(kPost, QStringLiteral("/product/getProductList"));
}
void APIModel::APIGetProductInfo() {
    select(kPost, QStringLiteral("/product/getProductInfo"));
}
// These order calls also take no arguments; the order fields travel only in the parameters map.
void APIModel::APITriggerShopping() {
    select(kPost, QStringLiteral("/order/triggerShopping"));
}
void APIModel::APICreateTriggerOrder() {
    select(kPost, QStringLiteral("/order/createTriggerOrder"));
}
void APIModel::APIPayOrder() {
    select(kPost, QStringLiteral("/order/payOrder"));
}
void APIModel::APIGetAllOrder() {
    select(kPost, QStringLiteral("/order/getAllOrder"));
}
void APIModel::APIGetCaptchaDetail() {
    select(kPost, QStringLiteral("/order/getCaptchaDetail"));
}
void APIModel::APIGetCaptchaList() {
    select(kPost, QStringLiteral("/order/getCaptchaList"));
}
void APIModel::APIGetShoppingCart() {
    select(kPost, QStringLiteral("/order/getShoppingCart"));
}
void APIModel::APIFollowProduct() {
    select(kPost, QStringLiteral("/relate/followProduct"));
}
void APIModel::APIGetFollowedProductList() {
    select(kPost, QStringLiteral("/relate/getFollowedProductList"));
}
void APIModel::APIGetMyWallet() {
    select(kPost, QStringLiteral("/wallet/getMyWallet"));
}
void APIModel::APIGetWalletDetail() {
    select(kPost, QStringLiteral("/wallet/getWalletDetail"));
}
void APIModel::APIGetJobList() {
    select(kPost, QStringLiteral("/job/getJobList"));
}
void APIModel::APIGetJobListByBuid() {
    select(kPost, QStringLiteral("/job/getJobListByBuid"));
}
void APIModel::APIGetJobById() {
    select(kPost, QStringLiteral("/job/getJobByID"));
}
void APIModel::APIGetActivityList() {
    select(kPost, QStringLiteral("/plaza/getActivityList"));
}
void APIModel::APIGetActivityInfo() {
    select(kPost, QStringLiteral("/plaza/getActivityInfo"));
}
// The pending and written review lists behind the two view models of the reviews tab; their paging
// fields come from the parameters map.
void APIModel::APIGetUncommentList() {
    select(kPost, QStringLiteral("/comment/getUncommentList"));
}
void APIModel::APIGetCommentedList() {
    select(kPost, QStringLiteral("/comment/getCommentedList"));
}
void APIModel::APICreateComment() {
    select(kPost, QStringLiteral("/comment/createComment"));
}
void APIModel::APIGetCommentByPid() {
    select(kPost, QStringLiteral("/comment/getCommentByPid"));
}
void APIModel::APIGetBriefCommentByPid() {
    // Last endpoint; like the rest, it leaves the previous parameters in place until they are
    // replaced.
    select(kPost, QStringLiteral("/comment/getBriefCommentByPid"));
}

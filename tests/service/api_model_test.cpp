/*
 * Tests APIModel against a stub HTTP server. Each test selects an endpoint with an API call, sets
 * fields with setParameters, starts the request with a handler, and then checks both what the
 * server recorded and what the handler received. The fixture points the API host at the server. It
 * keeps every ReplyRecorder in a std::list, and TearDown checks that each recorder got exactly one
 * reply, on the main thread. isFailure defines the error shape the tests expect: a map with
 * exactly the keys error and unreachable.
 */
#include "platform/foundation/settings.h"
#include "platform/foundation/values.h"
#include "service/api_model.h"
#include "tests/service/reply_recorder.h"
#include "tests/support/stub/stub_server.h"

#include <QThread>
#include <gtest/gtest.h>
#include <list>

using teststub::StubReply;
using teststub::StubServer;

namespace {

// Every endpoint path in these tests sits under this prefix.
const QString kBase = QStringLiteral("/custom/v1");

// A failure map: a description and whether the service could not be reached, nothing else.
bool isFailure(const QVariant& reply, bool unreachable = false) {
    // QVariantMap keys come back sorted, so the key list must be exactly error then unreachable.
    // For example, {"error":"timeout","unreachable":false} passes with the default argument, while
    // an empty error text or any extra key fails.
    const QVariantMap map = foundation::mapValue(reply);
    return map.keys() == QStringList({"error", "unreachable"}) &&
           !foundation::textOf(map.value(QStringLiteral("error"))).isEmpty() &&
           map.value(QStringLiteral("unreachable")) == unreachable;
}

class APIModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), _server.origin());
    }

    // Every handler given by fetch() or recorder() has been called exactly once.
    void TearDown() override {
        // The host is reset here because one test points it at a closed server, and the round trip
        // below needs the live one.
        foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), _server.origin());
        ASSERT_TRUE(waitForRoundTrip(_server));
        for (const ReplyRecorder& recorder : _recorders) {
            EXPECT_EQ(recorder.replies().size(), 1);
            EXPECT_TRUE(recorder.allOnMainThread());
        }
    }

    // A std::list never moves its elements, so references handed out earlier stay valid when more
    // recorders are added. A vector could reallocate and leave those references dangling.
    ReplyRecorder& recorder() { return _recorders.emplace_back(); }

    // Sends the current request and waits for its handler call.
    QVariant fetch() {
        // The recorder is registered with the fixture, so TearDown also checks that it got exactly
        // one reply.
        ReplyRecorder& replies = recorder();
        _model.startFetchingFromServerWithHandler(replies.handler());
        EXPECT_TRUE(replies.waitForReplies(1));
        return replies.last();
    }

    StubServer _server;
    APIModel _model;
    std::list<ReplyRecorder> _recorders;
};

struct Endpoint {
    void (APIModel::*select)();
    const char* method;
    const char* path;
};

// Each row gives the selector, the expected HTTP method and the path under kBase. Only the first
// four rows expect GET; the rest expect POST.
const Endpoint kEndpoints[] = {
    {&APIModel::APIGetCityList, "GET", "/city/getCityList"},
    {&APIModel::APIGetSubCityList, "GET", "/city/getSubCityList"},
    {&APIModel::APIGetBigCat, "GET", "/category/getBigCat"},
    {&APIModel::APIGetSmallCat, "GET", "/category/getSmallCat"},
    {&APIModel::APIAppIndexTopImage, "POST", "/common/appIndexTopImage"},
    {&APIModel::APIAppIndexSixGift, "POST", "/common/appIndexSixGift"},
    {&APIModel::APIAppIndexFourActivity, "POST", "/common/appIndexFourActivity"},
    {&APIModel::APIAppIndexSixTicket, "POST", "/common/appIndexSixTicket"},
    {&APIModel::APIAppIndexFiveJob, "POST", "/common/appIndexFiveJob"},
    {&APIModel::APIGetDeviceNoticeList, "POST", "/common/getDeviceNoticeList"},
    {&APIModel::APILogin, "POST", "/user/login"},
    {&APIModel::APIDLogin, "POST", "/user/dlogin"},
    {&APIModel::APIRegist, "POST", "/user/regist"},
    {&APIModel::APIGetMsgCode, "POST", "/user/getMsgCode"},
    {&APIModel::APIValidMsgCode, "POST", "/user/validMsgCode"},
    {&APIModel::APIIsPhoneRegistered, "POST", "/user/isPhoneRegisted"},
    {&APIModel::APIResetLoginPassword, "POST", "/user/resetLoginPassword"},
    {&APIModel::APIModifyLoginPassword, "POST", "/user/modifyLoginPassword"},
    {&APIModel::APIModifyUserName, "POST", "/user/modifyUserName"},
    {&APIModel::APIModifyUserAvatar, "POST", "/user/modifyUserAvatar"},
    {&APIModel::APIGetUserNoticeList, "POST", "/user/getUserNoticeList"},
    {&APIModel::APIGetAddressList, "POST", "/user/getAddressList"},
    {&APIModel::APIAddAddress, "POST", "/user/addAddress"},
    {&APIModel::APIModifyAddress, "POST", "/user/modifyAddress"},
    {&APIModel::APIGetBusinessDetail, "POST", "/user/getBusinessDetail"},
    {&APIModel::APIGetProductList, "POST", "/product/getProductList"},
    {&APIModel::APIGetProductInfo, "POST", "/product/getProductInfo"},
    {&APIModel::APITriggerShopping, "POST", "/order/triggerShopping"},
    {&APIModel::APICreateTriggerOrder, "POST", "/order/createTriggerOrder"},
    {&APIModel::APIPayOrder, "POST", "/order/payOrder"},
    {&APIModel::APIGetAllOrder, "POST", "/order/getAllOrder"},
    {&APIModel::APIGetCaptchaDetail, "POST", "/order/getCaptchaDetail"},
    {&APIModel::APIGetCaptchaList, "POST", "/order/getCaptchaList"},
    {&APIModel::APIGetShoppingCart, "POST", "/order/getShoppingCart"},
    {&APIModel::APIFollowProduct, "POST", "/relate/followProduct"},
    {&APIModel::APIGetFollowedProductList, "POST", "/relate/getFollowedProductList"},
    {&APIModel::APIGetMyWallet, "POST", "/wallet/getMyWallet"},
    {&APIModel::APIGetWalletDetail, "POST", "/wallet/getWalletDetail"},
    {&APIModel::APIGetJobList, "POST", "/job/getJobList"},
    {&APIModel::APIGetJobListByBuid, "POST", "/job/getJobListByBuid"},
    {&APIModel::APIGetJobById, "POST", "/job/getJobByID"},
    {&APIModel::APIGetActivityList, "POST", "/plaza/getActivityList"},
    {&APIModel::APIGetActivityInfo, "POST", "/plaza/getActivityInfo"},
    {&APIModel::APIGetUncommentList, "POST", "/comment/getUncommentList"},
    {&APIModel::APIGetCommentedList, "POST", "/comment/getCommentedList"},
    {&APIModel::APICreateComment, "POST", "/comment/createComment"},
    {&APIModel::APIGetCommentByPid, "POST", "/comment/getCommentByPid"},
    {&APIModel::APIGetBriefCommentByPid, "POST", "/comment/getBriefCommentByPid"},
};

TEST_F(APIModelTest, EveryEndpointSendsItsPathMethodAndFields) {
    for (const Endpoint& endpoint : kEndpoints) {
        SCOPED_TRACE(endpoint.path);
        _server.setJsonReply(kBase + QLatin1String(endpoint.path), R"({"status":10000,"msg":"ok"})");
        (_model.*endpoint.select)();
        _model.setParameters({{QStringLiteral("access_token"), QStringLiteral("t1")}});
        const QVariant reply = fetch();
        EXPECT_EQ(foundation::integerValue(foundation::mapValue(reply).value(QStringLiteral("status"))),
                  10000);
        const teststub::RecordedRequest request = _server.lastRequest();
        EXPECT_EQ(request.method, QByteArray(endpoint.method));
        EXPECT_EQ(request.path, kBase + QLatin1String(endpoint.path));
        // GET requests carry the fields in the query and POST requests carry them in the form
        // body. A size of 1 shows that the model adds no fields of its own.
        const auto& fields = request.method == "GET" ? request.queryFields : request.formFields;
        EXPECT_EQ(fields.value(QStringLiteral("access_token")), QStringLiteral("t1"));
        EXPECT_EQ(fields.size(), 1);
    }
}

TEST_F(APIModelTest, FieldsArriveExactlyAsGivenInBodyAndQuery) {
    // The values include spaces, +, &, =, % and non-ASCII text, which checks that encoding
    // round-trips exactly. The int and double values arrive as the text "1" and "9.9".
    const QVariantMap fields{
        {QStringLiteral("name"), QStringLiteral("张三 李四")},
        {QStringLiteral("address"), QStringLiteral("a+b&c=d%20e f%")},
        {QStringLiteral("key with space&="), QStringLiteral("+")},
        {QStringLiteral("is_follow"), 1},
        {QStringLiteral("price"), 9.9},
    };
    const QMultiMap<QString, QString> expected{
        {QStringLiteral("name"), QStringLiteral("张三 李四")},
        {QStringLiteral("address"), QStringLiteral("a+b&c=d%20e f%")},
        {QStringLiteral("key with space&="), QStringLiteral("+")},
        {QStringLiteral("is_follow"), QStringLiteral("1")},
        {QStringLiteral("price"), QStringLiteral("9.9")},
    };
    _model.setParameters(fields);

    // The same fields are sent once as a form-urlencoded POST body and once as a GET query, and
    // the GET body stays empty.
    _model.APIModifyUserName();
    fetch();
    EXPECT_EQ(_server.lastRequest().formFields, expected);
    EXPECT_TRUE(
        _server.lastRequest().headers.value("content-type").startsWith("application/x-www-form-urlencoded"));

    _model.APIGetCityList();
    fetch();
    EXPECT_EQ(_server.lastRequest().method, "GET");
    EXPECT_EQ(_server.lastRequest().queryFields, expected);
    EXPECT_TRUE(_server.lastRequest().body.isEmpty());
}

TEST_F(APIModelTest, ListFieldsGoAsBracketedKeys) {
    _model.APICreateComment();
    _model.setParameters(
        {{QStringLiteral("pic_urls"), QVariantList{QStringLiteral("/a.png"), QStringLiteral("/b.png")}}});
    fetch();
    // A list value becomes the key repeated with [] (percent-encoded as %5B%5D), one entry per
    // element in list order. Slashes in the values are encoded as %2F.
    EXPECT_EQ(_server.lastRequest().body, "pic_urls%5B%5D=%2Fa.png&pic_urls%5B%5D=%2Fb.png");
}

// Fields set before fetching from GetMyWallet are sent again by GetAllOrder, because selecting an
// endpoint keeps them. Only setParameters replaces them.
TEST_F(APIModelTest, FieldsStayUntilReplacedAndEmptyFieldsSendNothing) {
    _model.APIGetMyWallet();
    _model.setParameters({{QStringLiteral("access_token"), QStringLiteral("kept")}});
    fetch();
    _model.APIGetAllOrder();
    fetch();
    EXPECT_EQ(_server.lastRequest().formFields.value(QStringLiteral("access_token")), QStringLiteral("kept"));

    _model.setParameters({});
    _model.APIGetCityList();
    fetch();
    // An empty field map leaves the query string empty.
    EXPECT_TRUE(_server.lastRequest().rawQuery.isEmpty());
}

TEST_F(APIModelTest, AnyMethodTypeButOneSendsAGet) {
    _model.APIGetMyWallet();
    // Method type 2 turns this POST endpoint into a GET, while the path stays the same.
    _model.setHttpMethodType(2);
    fetch();
    EXPECT_EQ(_server.lastRequest().method, "GET");
    EXPECT_EQ(_server.lastRequest().path, kBase + QStringLiteral("/wallet/getMyWallet"));
}

TEST_F(APIModelTest, RepliesReachTheHandlerDecodedOrAsError) {
    struct Case {
        const char* name;
        StubReply reply;
        QVariant expected; // invalid: a failure map of a service that was reached
    };
    // Only bodies that are a single JSON value, answered with a success status, reach the handler
    // decoded. Everything else ends in the failure map with unreachable false: empty bodies, HTML,
    // trailing values like "1,2", binary data, JSON sent with status 500 or 404, truncation and
    // closed connections.
    const Case cases[] = {
        {"object", StubReply::json(R"({"status":10000,"msg":"好","price":9.9})"),
         QVariantMap{{"status", 10000}, {"msg", QStringLiteral("好")}, {"price", 9.9}}},
        {"empty array", StubReply::json("[]"), QVariantList{}},
        {"bare string", StubReply::json(R"("abc")"), QStringLiteral("abc")},
        {"bare number", StubReply::json("42"), 42},
        {"empty body", StubReply::json(""), {}},
        {"not json", StubReply::json("<html>oops</html>"), {}},
        {"two values", StubReply::json("1,2"), {}},
        {"binary", StubReply::json(QByteArray("\x00\xff\xfe{\x01", 5)), {}},
        {"status 500 with json", StubReply::json(R"({"status":10000,"msg":"hidden"})", 500), {}},
        {"status 404", StubReply::json(R"({"msg":"no"})", 404), {}},
        {"truncated",
         StubReply::misbehaving(StubReply::Behaviour::Truncate, R"({"status":10000,"msg":"long enough"})"),
         {}},
        {"truncated before any byte", StubReply::misbehaving(StubReply::Behaviour::Truncate), {}},
        {"closed", StubReply::misbehaving(StubReply::Behaviour::Close), {}},
    };
    // The endpoint is selected once, and each case only swaps the stub's reply, so every fetch
    // repeats the same request.
    _model.APIGetProductList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _server.setReply(kBase + QStringLiteral("/product/getProductList"), c.reply);
        const QVariant reply = fetch();
        if (c.expected.isValid()) {
            EXPECT_EQ(reply, c.expected);
        } else {
            EXPECT_TRUE(isFailure(reply)) << foundation::textOf(reply).toStdString();
        }
    }
}

TEST_F(APIModelTest, EachRequestInFlightKeepsItsOwnFieldsAndHandler) {
    // The first request is delayed by 300 ms, so the second is answered before it. Each handler
    // must still get its own reply, and each request must carry the fields set before it was
    // started.
    StubReply slow = StubReply::json(R"({"which":"first"})");
    slow.delayMilliseconds = 300;
    _server.setReply(kBase + QStringLiteral("/product/getProductInfo"), slow);
    _server.setJsonReply(kBase + QStringLiteral("/order/getAllOrder"), R"({"which":"second"})");

    ReplyRecorder& first = recorder();
    ReplyRecorder& second = recorder();
    _model.APIGetProductInfo();
    _model.setParameters({{QStringLiteral("product_id"), QStringLiteral("7")}});
    _model.startFetchingFromServerWithHandler(first.handler());
    _model.APIGetAllOrder();
    _model.setParameters({{QStringLiteral("page"), QStringLiteral("2")}});
    _model.startFetchingFromServerWithHandler(second.handler());

    ASSERT_TRUE(first.waitForReplies(1));
    ASSERT_TRUE(second.waitForReplies(1));
    EXPECT_EQ(first.last(), QVariant(QVariantMap{{"which", QStringLiteral("first")}}));
    EXPECT_EQ(second.last(), QVariant(QVariantMap{{"which", QStringLiteral("second")}}));
    const auto info = _server.requestsTo(kBase + QStringLiteral("/product/getProductInfo"));
    const auto orders = _server.requestsTo(kBase + QStringLiteral("/order/getAllOrder"));
    ASSERT_EQ(info.size(), 1);
    ASSERT_EQ(orders.size(), 1);
    EXPECT_EQ(info.first().formFields, (QMultiMap<QString, QString>{{"product_id", "7"}}));
    EXPECT_EQ(orders.first().formFields, (QMultiMap<QString, QString>{{"page", "2"}}));
}

TEST_F(APIModelTest, BadTransportsEndInExactlyOneErrorEach) {
    _server.setReply(kBase + QStringLiteral("/user/login"),
                     StubReply::misbehaving(StubReply::Behaviour::NeverAnswer));
    ReplyRecorder& silent = recorder();
    // A short timeout makes the request to the silent server end in an error instead of waiting.
    _model.manager().setTimeoutInterval(0.3);
    _model.APILogin();
    _model.startFetchingFromServerWithHandler(silent.handler());
    ASSERT_TRUE(silent.waitForReplies(1));
    // A request that connected but got no answer counts as reachable.
    EXPECT_TRUE(isFailure(silent.last(), false)) << "a service that took the request is reachable";

    ReplyRecorder& refused = recorder();
    {
        StubServer closed;
        foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), closed.origin());
    }
    APIModel elsewhere;
    elsewhere.APILogin();
    elsewhere.startFetchingFromServerWithHandler(refused.handler());
    ASSERT_TRUE(refused.waitForReplies(1));
    EXPECT_TRUE(isFailure(refused.last(), true));
}

TEST_F(APIModelTest, LargeBodiesDecodeOrFailCleanly) {
    QByteArray list = "[";
    // Builds 60000 objects, more than 2,000,000 bytes in total, so decoding must hold every
    // element, ending with product_id 59999.
    for (int i = 0; i < 60000; ++i) {
        list +=
            (i ? "," : "") + QByteArray(R"({"product_id":)") + QByteArray::number(i) + R"(,"name":"商品"})";
    }
    list += "]";
    ASSERT_GT(list.size(), 2'000'000);
    _model.APIGetProductList();
    _server.setJsonReply(kBase + QStringLiteral("/product/getProductList"),
                         R"({"status":10000,"product_list":)" + list + "}");
    const QVariantList products =
        foundation::listValue(foundation::mapValue(fetch()).value(QStringLiteral("product_list")));
    ASSERT_EQ(products.size(), 60000);
    EXPECT_EQ(foundation::mapValue(products.last()).value(QStringLiteral("product_id")), 59999);

    // 4,000,000 bytes of 0x7f are not JSON and must end in the failure map.
    _server.setJsonReply(kBase + QStringLiteral("/product/getProductList"), QByteArray(4'000'000, '\x7f'));
    EXPECT_TRUE(isFailure(fetch()));
}

TEST_F(APIModelTest, CompletionRunsOnTheMainThreadWhenStartedElsewhere) {
    _server.setJsonReply(kBase + QStringLiteral("/user/dlogin"), R"({"status":10000})");
    ReplyRecorder& fromThread = recorder();
    _model.APIDLogin();
    // The request is started from another thread, yet TearDown still requires the handler call to
    // have run on the main thread. The thread is waited on and deleted only after the reply
    // arrives.
    QThread* thread = QThread::create(
        [this, &fromThread] { _model.startFetchingFromServerWithHandler(fromThread.handler()); });
    thread->start();
    ASSERT_TRUE(fromThread.waitForReplies(1));
    thread->wait();
    delete thread;
    EXPECT_EQ(fromThread.last(), QVariant(QVariantMap{{"status", 10000}}));
}

TEST_F(APIModelTest, WebPageUrlAndShareLinks) {
    const QString host = _server.origin();
    // The id goes into the page URL as one percent-encoded path segment: space becomes %20, /
    // becomes %2F, ? becomes %3F, # becomes %23, % becomes %25, and non-ASCII is written as its
    // UTF-8 bytes.
    _model.APIGetProductInfoWithId(QStringLiteral("12 34"));
    EXPECT_EQ(_model.urlString(), host + QStringLiteral("/custom/v1/product/getProductDetail/12%2034"));
    _model.APIGetProductInfoWithId(QStringLiteral("a/b?c#d%"));
    EXPECT_EQ(_model.urlString(),
              host + QStringLiteral("/custom/v1/product/getProductDetail/a%2Fb%3Fc%23d%25"));
    _model.APIGetProductInfoWithId(QStringLiteral("商品"));
    EXPECT_EQ(_model.urlString(),
              host + QStringLiteral("/custom/v1/product/getProductDetail/%E5%95%86%E5%93%81"));

    _model.APIGetProductInfoWithId(QStringLiteral("a/b c"));
    // The stub matches on the decoded path, while rawPath shows that the slash and space were sent
    // encoded.
    _server.setReply(kBase + QStringLiteral("/product/getProductDetail/a/b c"),
                     StubReply::json("<p>page</p>"));
    fetch();
    EXPECT_EQ(_server.lastRequest().rawPath, "/custom/v1/product/getProductDetail/a%2Fb%20c");

    // The share links are static calls that use the same host under /activity rather than
    // /custom/v1, and they also encode the id.
    EXPECT_EQ(APIModel::APIShareGiftURLWithId(QStringLiteral("42")),
              host + QStringLiteral("/activity/product/getByID/42"));
    EXPECT_EQ(APIModel::APIShareActivityURLWithId(QStringLiteral("42")),
              host + QStringLiteral("/activity/activity/getByID/42"));
    EXPECT_EQ(APIModel::APIShareGiftURLWithId(QStringLiteral("4 2")),
              host + QStringLiteral("/activity/product/getByID/4%202"));
}

} // namespace

/*
 * Drives BaseModel and UpdateModel against a stub HTTP server and checks how a reply's status
 * picks the success or failure callback, what a transport failure logs, which HTTP methods are
 * sent, that a request in flight keeps its model alive, how the documents-file helpers merge and
 * remove, and what the version check sends and stores. SetUp points the service host at the stub
 * server and deletes the stored new-version file, so every test starts without one. Callbacks only
 * bump the fixture's counters; tests wait on those counters, then call drain() so that any late
 * callback lands before the counts are checked.
 */
#include "platform/foundation/settings.h"
#include "service/update_model.h"
#include "tests/service/log_recorder.h"
#include "tests/service/reply_recorder.h"
#include "tests/support/stub/stub_server.h"

#include <QFile>
#include <gtest/gtest.h>

using teststub::StubReply;
using teststub::StubServer;

namespace {

// The full path the stub server sees; models hold only the part after the /custom/v1 prefix, which
// the host setting supplies.
const QString kPath = QStringLiteral("/custom/v1/common/getAppUpdate");

// Lets a test pick any sub-URL and method value, including one that is neither kPost nor kGet,
// without a real API model.
class ProbeModel : public BaseModel {
public:
    ProbeModel(const QString& path, int methodType) {
        _subUrlString = path;
        _httpMethodType = methodType;
    }
};

class BaseModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every request made through the service goes to the stub server for this test.
        foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), _server.origin());
        // The version-check test reads this file, so a leftover record from an earlier run would
        // change its expected values.
        QFile::remove(BaseModel::pathWithFileName(QLatin1String(UpdateModel::kNewVersionInfoFile)));
    }

    // Counts the callbacks of `model`.
    void watch(BaseModel& model) {
        model.setOnSuccess([this] { ++_successes; });
        model.setOnFailure([this] { ++_failures; });
    }

    // True once the successes and failures together reach `count`, or false after ten seconds.
    bool waitForCallbacks(int count) {
        return QTest::qWaitFor([&] { return _successes + _failures >= count; }, 10000);
    }

    // A round trip on a fresh probe request returns only after earlier requests have finished
    // reporting, so the counters are final.
    void drain() { ASSERT_TRUE(waitForRoundTrip(_server)); }

    StubServer _server;
    int _successes = 0;
    int _failures = 0;
};

TEST_F(BaseModelTest, StatusDecidesBetweenSuccessAndFailure) {
    struct Case {
        const char* name;
        StubReply reply;
        bool success;
        QVariant message;
    };
    const Case cases[] = {
        {"success without payload", StubReply::json(R"({"status":10000})"), true, {}},
        {"status as text", StubReply::json(R"({"status":"10000","msg":"好"})"), true, QStringLiteral("好")},
        {"other status", StubReply::json(R"({"status":20000,"msg":"旧"})"), false, QStringLiteral("旧")},
        {"not json", StubReply::json("<html/>"), false, {}},
        {"array", StubReply::json("[1]"), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives for the whole loop, so the counters are reset for each case.
        _successes = _failures = 0;
        _server.setReply(kPath, c.reply);
        auto model = std::make_shared<UpdateModel>();
        watch(*model);
        model->startFetchingFromServer();
        ASSERT_TRUE(waitForCallbacks(1));
        // Without this, a second callback for the same request could arrive after the counts are
        // checked and go unseen.
        drain();
        EXPECT_EQ(_successes, c.success ? 1 : 0);
        EXPECT_EQ(_failures, c.success ? 0 : 1);
        // statusMessage holds the reply's msg for both outcomes, and stays empty when the reply
        // has no msg or cannot be decoded as an object.
        EXPECT_EQ(model->statusMessage(), c.message);
    }
}

TEST_F(BaseModelTest, TransportFailureLogsThePathAndKeepsThePreviousReply) {
    auto model = std::make_shared<UpdateModel>();
    watch(*model);
    _server.setJsonReply(kPath, R"({"status":20000,"msg":"first"})");
    model->startFetchingFromServer();
    ASSERT_TRUE(waitForCallbacks(1));

    // Started after the first fetch so that only the lines from the transport failure are
    // captured.
    LogRecorder log;
    _server.setReply(kPath, StubReply::misbehaving(StubReply::Behaviour::Close));
    model->startFetchingFromServer();
    ASSERT_TRUE(waitForCallbacks(2));
    EXPECT_EQ(_failures, 2);
    // The closed connection brings no reply, so the message from the first reply stays in place.
    EXPECT_EQ(model->statusMessage(), QStringLiteral("first"));
    ASSERT_EQ(log.lines().size(), 1);
    // The logged path is the model's sub-URL, without the /custom/v1 prefix that kPath carries.
    EXPECT_TRUE(log.lines().first().startsWith(QStringLiteral("Error at URL /common/getAppUpdate: ")));
}

TEST_F(BaseModelTest, OnlyPostAndGetAreSent) {
    // Three models but only two requests are expected: the value 2 must send nothing and fire no
    // callback.
    for (int method : {BaseModel::kPost, BaseModel::kGet, 2}) {
        auto model = std::make_shared<ProbeModel>(QStringLiteral("/common/getAppUpdate"), method);
        _server.setJsonReply(kPath, R"({"status":10000})");
        watch(*model);
        model->startFetchingFromServer();
    }
    ASSERT_TRUE(waitForCallbacks(2));
    drain();
    EXPECT_EQ(_successes, 2);
    const auto sent = _server.requestsTo(kPath);
    ASSERT_EQ(sent.size(), 2);
    // The two requests may reach the server in either order, so the methods are compared as a set.
    const QSet<QByteArray> methods{sent.at(0).method, sent.at(1).method};
    EXPECT_EQ(methods, (QSet<QByteArray>{"POST", "GET"}));
}

TEST_F(BaseModelTest, APendingRequestKeepsTheModelAlive) {
    _server.setJsonReply(kPath, R"({"status":10000})");
    auto model = std::make_shared<UpdateModel>();
    std::weak_ptr<UpdateModel> watched = model;
    watch(*model);
    model->startFetchingFromServer();
    // The test's only strong reference is dropped; the model can still be alive only because the
    // pending request holds another one.
    model.reset();
    EXPECT_FALSE(watched.expired());
    ASSERT_TRUE(waitForCallbacks(1));
    EXPECT_EQ(_successes, 1);
}

TEST_F(BaseModelTest, DocumentsFilesMergeCreateAndRemove) {
    const QString name = QStringLiteral("Probe.plist");
    LogRecorder log;
    // Removing a file that does not exist writes no log line.
    BaseModel::removeWithFileName(name);
    EXPECT_TRUE(log.lines().isEmpty());

    BaseModel::saveWithFileNameInfoDict(name, {{"a", "1"}, {"b", 2}});
    EXPECT_EQ(BaseModel::loadWithFileName(name), (QVariantMap{{"a", "1"}, {"b", 2}}));
    // A save merges into the stored map: "b" is overwritten, "c" is added and "a" is kept.
    BaseModel::saveWithFileNameInfoDict(name, {{"b", 3}, {"c", true}});
    EXPECT_EQ(BaseModel::loadWithFileName(name), (QVariantMap{{"a", "1"}, {"b", 3}, {"c", true}}));
    // A null value makes the whole save fail with a logged error, and the file keeps its earlier
    // contents.
    BaseModel::saveWithFileNameInfoDict(name, {{"d", QVariant::fromValue(nullptr)}});
    EXPECT_EQ(BaseModel::loadWithFileName(name), (QVariantMap{{"a", "1"}, {"b", 3}, {"c", true}}));
    EXPECT_EQ(log.lines(),
              (QStringList{"write file Probe.plist successfully", "write file Probe.plist successfully",
                           "error in saving file Probe.plist"}));

    BaseModel::removeWithFileName(name);
    // Removing deletes the file itself, so loading afterwards yields no value rather than an empty
    // map.
    EXPECT_FALSE(QFile::exists(BaseModel::pathWithFileName(name)));
    EXPECT_FALSE(BaseModel::loadWithFileName(name).has_value());
}

TEST_F(BaseModelTest, VersionCheckSendsTheVersionAndKeepsTheNewVersionRecord) {
    // The two parts are joined with a dot: "1.0" and "3" give "1.0.3".
    EXPECT_EQ(UpdateModel::versionText(QStringLiteral("1.0"), QStringLiteral("3")), QStringLiteral("1.0.3"));

    struct Step {
        const char* reply;
        std::optional<QVariantMap> stored;
    };
    const Step steps[] = {
        {R"({"status":10000})", std::nullopt},
        {R"({"status":10000,"new_version":""})", std::nullopt},
        {R"({"status":10000,"new_version":null})", std::nullopt},
        {R"({"status":10000,"new_version":{"os_version":"2.2.0","name":"新版","content":"a<br />b","dlurl":"http://d"}})",
         QVariantMap{
             {"os_version", "2.2.0"}, {"name", "新版"}, {"content", "a<br />b"}, {"dlurl", "http://d"}}},
        {R"({"status":10000,"new_version":{"os_version":"2.3.0"}})",
         QVariantMap{
             {"os_version", "2.3.0"}, {"name", "新版"}, {"content", "a<br />b"}, {"dlurl", "http://d"}}},
        {R"({"status":20000,"new_version":{"os_version":"9"}})",
         QVariantMap{
             {"os_version", "2.3.0"}, {"name", "新版"}, {"content", "a<br />b"}, {"dlurl", "http://d"}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.reply);
        _successes = _failures = 0;
        _server.setJsonReply(kPath, step.reply);
        auto model = std::make_shared<UpdateModel>();
        std::weak_ptr<UpdateModel> weak = model;
        // The callback lives on the model, so capturing a weak pointer keeps the model from owning
        // itself through a shared_ptr cycle.
        model->setOnSuccess([this, weak] {
            ++_successes;
            if (auto self = weak.lock()) {
                self->saveNewVersionInfo();
            }
        });
        model->setOnFailure([this] { ++_failures; });
        model->checkUpdate();
        ASSERT_TRUE(waitForCallbacks(1));
        // The record file persists across steps: an empty string, null or missing new_version
        // stores nothing, and the partial object in step five merges over step four's map, giving
        // 2.3.0 with the earlier name, content and dlurl. Step six fails on status 20000, so the
        // success callback never saves.
        EXPECT_EQ(UpdateModel::loadNewVersionInfo(), step.stored);
    }
    // Only the last step's request is checked; each step sends the same POST form.
    const auto sent = _server.lastRequest();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, kPath);
    EXPECT_EQ(sent.formFields,
              (QMultiMap<QString, QString>{{"os_type", "1"}, {"os_version", UpdateModel::currentVersion()}}));
    EXPECT_EQ(UpdateModel::currentVersion(), QStringLiteral("2.1.7"));
}

} // namespace

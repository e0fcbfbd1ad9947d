/*
 * Drives UploadManager against a stub server that stands in for the storage host. Each test points
 * the storage/host setting at the stub, signs a policy the way the app does, uploads, and waits on
 * the main thread for the completion. Together they check the file information behind a policy,
 * the multipart form that goes out, and how refusals, pathless answers and cut connections end.
 * They also check that completion comes on the main thread whatever thread started the upload, and
 * when the callbacks are let go.
 */
#include "platform/foundation/dispatch.h"
#include "platform/foundation/settings.h"
#include "platform/net/http/access_manager.h"
#include "platform/net/upload/upload_manager.h"
#include "tests/support/stub/stub_server.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using net::UploadManager;
using teststub::StubReply;
using teststub::StubServer;

namespace {

// The path that bucket quellary's uploads reach under the storage host set in SetUp.
constexpr auto kStoragePath = "/storage/quellary";

struct Part {
    QByteArray disposition;
    QByteArray contentType;
    QByteArray body;
};

// Splits a multipart/form-data body into its parts, keyed by field name.
QHash<QByteArray, Part> partsOf(const QByteArray& contentType, const QByteArray& body) {
    QHash<QByteArray, Part> parts;
    const auto match =
        QRegularExpression(R"re(boundary="?([^";]+)"?)re").match(QString::fromLatin1(contentType));
    if (!match.hasMatch()) {
        return parts;
    }
    const QByteArray delimiter = "--" + match.captured(1).toLatin1();
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        // The delimiter line ends in CRLF, so a part's headers start two bytes on; the closing
        // --boundary-- has no later delimiter after it, and the loop ends at the break.
        const qsizetype start = at + delimiter.size() + 2; // past CRLF
        const qsizetype next = body.indexOf(QByteArray("\r\n" + delimiter), start);
        if (next < 0) {
            break;
        }
        const QByteArray chunk = body.mid(start, next - start);
        const qsizetype headersEnd = chunk.indexOf("\r\n\r\n");
        Part part;
        // Header lines are split at LF and trimmed, which drops their CR; 20 and 13 are the
        // lengths of "content-disposition:" and "content-type:".
        for (const QByteArray& line : chunk.left(headersEnd).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (trimmed.toLower().startsWith("content-disposition:")) {
                part.disposition = trimmed.mid(20).trimmed();
            } else if (trimmed.toLower().startsWith("content-type:")) {
                part.contentType = trimmed.mid(13).trimmed();
            }
        }
        part.body = chunk.mid(headersEnd + 4);
        const auto name =
            QRegularExpression(R"re(name="([^"]*)")re").match(QString::fromUtf8(part.disposition));
        // A later part of the same name replaces an earlier one.
        parts.insert(name.captured(1).toUtf8(), part);
        // Steps over the CRLF, so that at points at the next delimiter.
        at = next + 2;
    }
    return parts;
}

// The app's signing: policy from the file information, signature over the sorted pairs.
std::pair<QString, QString> sign(const QByteArray& data, const QString& path) {
    QVariantMap policy = UploadManager::fileInfo(data);
    policy.insert("expiration", QDateTime::currentSecsSinceEpoch() + 60);
    policy.insert("path", path);
    QByteArray text;
    // QVariantMap iterates its keys sorted, so the text runs expiration, file_blocks, file_hash,
    // file_size, path, each key followed by its value, then the secret. Its MD5 in hex is the
    // signature, and the base64 of the compact JSON is the policy.
    for (auto it = policy.cbegin(); it != policy.cend(); ++it) {
        text += it.key().toUtf8() + it.value().toString().toUtf8();
    }
    text += foundation::Settings::shared().string("storage/form_api_secret").toUtf8();
    const QString signature =
        QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
    const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(policy)).toJson(QJsonDocument::Compact);
    return {QString::fromLatin1(json.toBase64()), signature};
}

// What the completion reported, where it ran, and how often progress was called; done is set last,
// so once it is true the other fields are filled.
struct Outcome {
    bool done = false;
    QString error;
    QVariantMap result;
    bool completed = false;
    bool onMainThread = false;
    int progressCalls = 0;
};

// Outcome is captured by reference, so each caller waits for done before its Outcome leaves scope.
void upload(const QByteArray& data, const QString& policy, const QString& signature, Outcome& outcome) {
    UploadManager::managerWithBucket("quellary")
        ->upload(
            data, policy, signature, [&outcome](qint64, qint64) { ++outcome.progressCalls; },
            [&outcome](const QString& error, const QVariantMap& result, bool completed) {
                outcome.error = error;
                outcome.result = result;
                outcome.completed = completed;
                outcome.onMainThread = QThread::currentThread() == qApp->thread();
                outcome.done = true;
            });
}

class UploadTest : public testing::Test {
protected:
    // Points the storage host at this test's stub, so uploads reach kStoragePath on it.
    void SetUp() override {
        foundation::Settings::shared().setValue("storage/host", QString(_server.origin() + "/storage"));
    }
    StubServer _server;
};

} // namespace

TEST(UploadFileInfo, BlocksOf102400BytesHashAndSize) {
    const struct {
        qsizetype size;
        qlonglong blocks;
    } cases[] = {{0, 1}, {1, 1}, {102400, 1}, {102401, 2}, {204800, 2}, {204801, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray data(c.size, 'q');
        const QVariantMap info = UploadManager::fileInfo(data);
        EXPECT_EQ(info.value("file_blocks").toLongLong(), c.blocks);
        EXPECT_EQ(info.value("file_size").toLongLong(), c.size);
        EXPECT_EQ(info.value("file_hash").toString(),
                  QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex()));
    }
    // Also checked against a literal digest, so the hash is not only compared with the same
    // library call.
    EXPECT_EQ(UploadManager::fileInfo("abc").value("file_hash").toString(),
              "900150983cd24fb0d6963f7d28e17f72");
    // A QVariantMap's keys() come sorted, so this is the exact set of three keys.
    EXPECT_EQ(UploadManager::fileInfo("abc").keys(), QStringList({"file_blocks", "file_hash", "file_size"}));
}

TEST_F(UploadTest, MultipartCarriesPolicySignatureAndFileAndCompletionGivesThePath) {
    _server.setJsonReply(kStoragePath, R"({"code":200,"message":"ok","path":"/uavatar/0a1b.png",)"
                                       R"("url":"http://127.0.0.1/storage/quellary/uavatar/0a1b.png"})");
    // Just over one block, filled with i * 7 cut to a byte, so the file part must carry every byte
    // value through unchanged.
    QByteArray data(102401, '\0');
    for (qsizetype i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>(i * 7);
    }
    const auto [policy, signature] = sign(data, "/uavatar/0a1b.png");
    Outcome outcome;
    upload(data, policy, signature, outcome);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.done; }, 10000));

    ASSERT_EQ(_server.requests().size(), 1);
    const auto request = _server.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, kStoragePath);
    const QByteArray contentType = request.headers.value("content-type");
    EXPECT_TRUE(contentType.startsWith("multipart/form-data")) << contentType.constData();
    const auto parts = partsOf(contentType, request.body);
    ASSERT_TRUE(parts.contains("policy") && parts.contains("signature") && parts.contains("file"));
    EXPECT_EQ(parts["policy"].body, policy.toLatin1());
    EXPECT_EQ(parts["signature"].body, signature.toLatin1());
    // The file name comes from the last component of the policy's path.
    EXPECT_TRUE(parts["file"].disposition.contains(R"(filename="0a1b.png")"))
        << parts["file"].disposition.constData();
    EXPECT_EQ(parts["file"].contentType, "application/octet-stream");
    EXPECT_EQ(parts["file"].body, data);

    EXPECT_TRUE(outcome.completed);
    EXPECT_TRUE(outcome.error.isEmpty());
    EXPECT_EQ(outcome.result.value("path").toString(), "/uavatar/0a1b.png");
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_GT(outcome.progressCalls, 0);
}

TEST_F(UploadTest, RefusedOrPathlessOrCutUploadIsNotCompleted) {
    const struct {
        const char* name;
        StubReply reply;
        const char* error; // empty: any description
    } cases[] = {
        {"bad signature", StubReply::json(R"({"code":401,"message":"signature mismatch"})", 401),
         "signature mismatch"},
        {"expired", StubReply::json(R"({"code":403,"message":"policy expired"})", 403), "policy expired"},
        {"ok without path", StubReply::json(R"({"code":200,"message":"ok"})"), ""},
        {"not json", StubReply::json("<html>busy</html>", 200), ""},
        {"closed", StubReply::misbehaving(StubReply::Behaviour::Close), ""},
    };
    const QByteArray data = "jpeg bytes";
    const auto [policy, signature] = sign(data, "/comments/c0ffee.png");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _server.queueReply(kStoragePath, c.reply);
        Outcome outcome;
        upload(data, policy, signature, outcome);
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.done; }, 10000));
        EXPECT_FALSE(outcome.completed);
        EXPECT_FALSE(outcome.error.isEmpty());
        if (*c.error != '\0') {
            EXPECT_EQ(outcome.error, c.error);
        }
        EXPECT_TRUE(outcome.onMainThread);
    }
}

TEST_F(UploadTest, StartedOnABackgroundThreadCompletesOnTheMainThread) {
    _server.setJsonReply(kStoragePath, R"({"code":200,"message":"ok","path":"/comments/1.png"})");
    const auto [policy, signature] = sign("x", "/comments/1.png");
    Outcome outcome;
    foundation::dispatchBackground(
        [&outcome, policy = policy, signature = signature] { upload("x", policy, signature, outcome); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.done; }, 10000));
    EXPECT_TRUE(outcome.completed);
    EXPECT_TRUE(outcome.onMainThread);
}

// As with any request: an upload still out when the app quits is freed as the application shuts
// down, which a sanitizer build's leak check at exit judges.
TEST_F(UploadTest, AnUploadStillOutWhenTheAppQuitsLeavesNothingBehind) {
    // The request stays out: nothing answers it while the test runs.
    _server.setReply(kStoragePath, StubReply::misbehaving(StubReply::Behaviour::NeverAnswer));
    const auto [policy, signature] = sign("x", "/comments/1.png");
    // Outlives the test: in a run of the whole binary the upload fails during a later test.
    auto done = std::make_shared<bool>(false);
    UploadManager::managerWithBucket("quellary")
        ->upload("x", policy, signature, {},
                 [done](const QString&, const QVariantMap&, bool) { *done = true; });
    // Only once the server has the request is the upload surely out, and done is still false then.
    ASSERT_TRUE(_server.waitForRequests(1));
    EXPECT_FALSE(*done);
}

TEST(UploadFileName, LastComponentOfThePolicyPath) {
    const auto policyOf = [](const QByteArray& json) { return QString::fromLatin1(json.toBase64()); };
    // The policy is base64 of JSON and its path's last component is the name; a policy with no
    // path, or one that does not decode, gives an empty name.
    EXPECT_EQ(UploadManager::fileNameOfPolicy(policyOf(R"({"path":"/uavatar/ab.png"})")), "ab.png");
    EXPECT_EQ(UploadManager::fileNameOfPolicy(policyOf(R"({"expiration":1})")), "");
    EXPECT_EQ(UploadManager::fileNameOfPolicy("not base64 json"), "");
}

// As with requests: an upload's progress and completion may hold a screen, so they are let go as
// soon as it ends, on the main thread, and not with the reply.
TEST_F(UploadTest, TheCallbacksAreLetGoAsSoonAsTheUploadEndsNotWithTheReply) {
    _server.setJsonReply(kStoragePath, R"({"code":200,"message":"ok","path":"/comments/1.png"})");
    const auto [policy, signature] = sign("x", "/comments/1.png");
    // Both callbacks hold a copy of screen. Once the test drops its own copy below, only the
    // callbacks keep it alive, so held expires exactly when they are let go.
    auto screen = std::make_shared<int>(0);
    const std::weak_ptr<int> held = screen;
    std::optional<bool> heldWhenTheReplyWent;
    UploadManager::managerWithBucket("quellary")
        ->upload(
            "x", policy, signature, [screen](qint64, qint64) {},
            [screen, &held, &heldWhenTheReplyWent](const QString&, const QVariantMap&, bool) {
                // From within the completion, every QNetworkReply then parented to the shared
                // access manager reports, when it is destroyed, whether screen was still held. The
                // test expects it was not, so the callbacks must be gone before the reply.
                for (QNetworkReply* reply : net::sharedAccessManager().findChildren<QNetworkReply*>()) {
                    QObject::connect(reply, &QObject::destroyed,
                                     [&] { heldWhenTheReplyWent = !held.expired(); });
                }
            });
    screen.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return heldWhenTheReplyWent.has_value(); }));
    EXPECT_FALSE(*heldWhenTheReplyWent);
}

/*
 * Tests how the client signs form uploads. signingResult turns a file's block count, hash and
 * size, a storage path, the current time, a secret and a bucket into a map of bucket, base64
 * policy and MD5 signature. signatureText gives the text that is hashed.
 * constructingSignatureAndPolicyWithFileInfo takes the secret, bucket and time from the settings
 * and the clock, and urlOfStoredPath joins storage host, bucket and path.
 * net::UploadManager::fileInfo feeds in real bytes, and fetchMD5 makes the file names.
 */
#include "platform/foundation/settings.h"
#include "service/upload_signing.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

constexpr auto kSecret = "BFRIbzXrby369Gx6779xp70Uxg1=";

// File facts in the form fileInfo gives them: 102401 bytes is one byte past a 102400-byte block,
// hence two blocks.
const QVariantMap kFileInfo{
    {"file_blocks", 2},
    {"file_hash", "0123456789abcdef0123456789abcdef"},
    {"file_size", 102401},
};

// Base64 text is ASCII, so Latin-1 loses nothing. A policy that is not valid JSON yields an empty
// object, which then fails the comparisons.
QJsonObject decodedPolicy(const QVariantMap& signedUpload) {
    const QByteArray policy = signedUpload.value("policy").toString().toLatin1();
    return QJsonDocument::fromJson(QByteArray::fromBase64(policy)).object();
}

} // namespace

// A worked vector: keys in byte order, each directly followed by its value, then the secret.
TEST(UploadSigning, SignatureIsTheMd5OfThePairsRunTogetherWithTheSecret) {
    // A time of 1700000000.25 rounds up to the next whole second, 1700000001, and adds 60, giving
    // the 1700000061 that the expected text carries.
    const QVariantMap signedUpload =
        UploadSigning::signingResult(kFileInfo, "/uavatar/e3b0.png", 1700000000.25, kSecret, "quellary");

    // Keys given out of order still come out in byte order, each value glued to its key, with the
    // secret appended without a separator.
    EXPECT_EQ(UploadSigning::signatureText({{"path", "/uavatar/e3b0.png"},
                                            {"expiration", 1700000061},
                                            {"file_size", 102401},
                                            {"file_hash", "0123456789abcdef0123456789abcdef"},
                                            {"file_blocks", 2}},
                                           kSecret),
              "expiration1700000061file_blocks2file_hash0123456789abcdef0123456789abcdef"
              "file_size102401path/uavatar/e3b0.pngBFRIbzXrby369Gx6779xp70Uxg1=");
    EXPECT_EQ(signedUpload.value("signature"), "5b46f4ee7b213b7dab51b815a8aa685d");
    EXPECT_EQ(signedUpload.value("bucket"), "quellary");
    // The result holds exactly these three keys, and QVariantMap keeps its keys sorted, so this
    // list is also their order.
    EXPECT_EQ(signedUpload.keys(), QStringList({"bucket", "policy", "signature"}));
}

TEST(UploadSigning, PolicyIsStandardBase64OfTheCompactJson) {
    const QVariantMap signedUpload =
        UploadSigning::signingResult(kFileInfo, "/comments/e3b0.png", 1700000000.25, kSecret, "quellary");
    const QString policy = signedUpload.value("policy").toString();

    // Only the standard alphabet with + and / and up to two padding characters matches; URL-safe
    // base64 would fail.
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9+/]+={0,2}$").match(policy).hasMatch())
        << policy.toStdString();
    const QByteArray json = QByteArray::fromBase64(policy.toLatin1());
    // Any whitespace would change the encoded bytes, so the JSON must be compact.
    EXPECT_FALSE(json.contains(' ') || json.contains('\n')) << json.toStdString();
    EXPECT_EQ(decodedPolicy(signedUpload), QJsonObject({{"expiration", 1700000061},
                                                        {"file_blocks", 2},
                                                        {"file_hash", "0123456789abcdef0123456789abcdef"},
                                                        {"file_size", 102401},
                                                        {"path", "/comments/e3b0.png"}}));
    // The object comparison above does not show how the number is written; this text check
    // requires it with no fraction.
    EXPECT_TRUE(json.contains("\"expiration\":1700000061,")) << "a whole number, no fraction";
}

// The policy expires 60 seconds after the signing second ends: 60 to 61 seconds from now.
TEST(UploadSigning, ExpirationIsTheNextWholeSecondPlusSixty) {
    // A time on an exact second gets +60, and any fraction first rounds up, so .001 and .999 both
    // give 1700000001 + 60.
    const struct {
        double now;
        qint64 expiration;
    } cases[] = {{1700000000.0, 1700000060}, {1700000000.001, 1700000061}, {1700000000.999, 1700000061}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        const QVariantMap signedUpload =
            UploadSigning::signingResult(kFileInfo, "/uavatar/a.png", c.now, kSecret, "b");
        EXPECT_EQ(decodedPolicy(signedUpload).value("expiration").toInteger(), c.expiration);
    }
}

// Real data of 102400 bytes is one block, one byte more two; both reach the policy and the text.
TEST(UploadSigning, FileBlocksOfRealDataAtTheBlockBoundary) {
    // 102400 bytes make exactly one block and 102401 make two, so the count rounds up. The hash
    // must be the MD5 hex of the same bytes.
    for (const auto& [size, blocks] : {std::pair<qsizetype, int>{102400, 1}, {102401, 2}}) {
        SCOPED_TRACE(size);
        const QByteArray data(size, 'q');
        const QVariantMap signedUpload = UploadSigning::signingResult(
            net::UploadManager::fileInfo(data), "/comments/x.png", 1700000000.0, "s3cret=", "b");
        const QJsonObject policy = decodedPolicy(signedUpload);
        EXPECT_EQ(policy.value("file_blocks").toInteger(), blocks);
        EXPECT_EQ(policy.value("file_size").toInteger(), size);
        EXPECT_EQ(policy.value("file_hash").toString(),
                  QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex()));
    }
    // A fixed signature for the exact-boundary file, so any change in how blocks, hash or text are
    // formed shows up here.
    const QVariantMap exact =
        UploadSigning::signingResult(net::UploadManager::fileInfo(QByteArray(102400, 'q')), "/comments/x.png",
                                     1700000000.0, "s3cret=", "b");
    EXPECT_EQ(exact.value("signature"), "d23a430fb9e6844d2a2831894f9af820");
}

// The three storage settings are saved first and written back at the end, so later tests see the
// values they had before.
TEST(UploadSigning, SettingsGiveSecretAndBucketAndTheStoredFilesUrl) {
    auto& settings = foundation::Settings::shared();
    const QStringList keys{"storage/form_api_secret", "storage/bucket", "storage/host"};
    QStringList saved;
    for (const QString& key : keys) {
        saved << settings.string(key);
    }
    settings.setValue("storage/form_api_secret", QString::fromLatin1(kSecret));
    settings.setValue("storage/bucket", "avatars");
    settings.setValue("storage/host", "http://127.0.0.1:9/storage");

    const QVariantMap signedUpload =
        UploadSigning::constructingSignatureAndPolicyWithFileInfo(kFileInfo, "/uavatar/a.png");
    const QJsonObject policy = decodedPolicy(signedUpload);
    EXPECT_EQ(signedUpload.value("bucket"), "avatars");
    // The signature must be the MD5 of the text rebuilt from the decoded policy, which ties the
    // two together without knowing the clock.
    EXPECT_EQ(signedUpload.value("signature").toString(),
              QString::fromLatin1(QCryptographicHash::hash(
                                      UploadSigning::signatureText(policy.toVariantMap(), kSecret).toUtf8(),
                                      QCryptographicHash::Md5)
                                      .toHex()));
    // Read after signing, so now is no earlier than the signing second, and the expiration is at
    // most one second more than now + 60; the bound of 62 leaves a second to spare.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    EXPECT_GE(policy.value("expiration").toInteger(), now + 60);
    EXPECT_LE(policy.value("expiration").toInteger(), now + 62);
    // The stored path keeps its leading slash and follows the bucket directly: host + /avatars +
    // /uavatar/a.png.
    EXPECT_EQ(UploadSigning::urlOfStoredPath("/uavatar/a.png"),
              "http://127.0.0.1:9/storage/avatars/uavatar/a.png");
    for (int i = 0; i < keys.size(); ++i) {
        settings.setValue(keys[i], saved[i]);
    }
}

// All of 100 names made in a tight loop must be distinct, even those made within the same
// microsecond.
TEST(UploadSigning, FileNamesAre32HexDigitsAndNeverRepeat) {
    QSet<QString> names;
    for (int i = 0; i < 100; ++i) {
        const QString name = UploadSigning::fetchMD5();
        EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(name).hasMatch()) << name.toStdString();
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 100) << "names made within one microsecond still differ";
}

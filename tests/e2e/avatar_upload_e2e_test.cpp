/*
 * Drives the avatar change end to end against a running demo service. It logs in through APIModel
 * to get a token, stores a signed photo through the upload manager, sets the stored path as the
 * avatar, and then logs in again to read the avatar URL back. logIn and uploadWithPolicy each
 * block the test until their callback fires or ten seconds pass, so the steps run strictly in
 * order. A last upload, signed with a different secret, checks that the store refuses it.
 */
#include "platform/foundation/settings.h"
#include "platform/net/upload/upload_manager.h"
#include "tests/e2e/api_round_trip.h"
#include "tests/support/demo/running_demo_service.h"
#include "tests/support/demo/upload_signing.h"

#include <QDateTime>
#include <gtest/gtest.h>

using demo::testing::kDemoPassword;
using demo::testing::kDemoPhone;

namespace {

// Each call builds a fresh model and logs in with the demo credentials. The test calls it twice:
// once for the token and once to read the avatar after the change.
QVariantMap logIn() {
    APIModel model;
    model.APILogin();
    return sendAndWait(model,
                       {{QStringLiteral("phone"), kDemoPhone}, {QStringLiteral("password"), kDemoPassword}});
}

// Holds what the upload callback reported. The default, with completed false, is what a timed-out
// upload returns.
struct UploadOutcome {
    QString error;
    QVariantMap result;
    bool completed = false;
};

// Uploads to the bucket named in the shared settings. The callback fills outcome, and the wait
// spins the event loop so that the callback can run.
UploadOutcome uploadWithPolicy(const QByteArray& data, const demo::testing::SignedUpload& signedUpload) {
    std::optional<UploadOutcome> outcome;
    net::UploadManager::managerWithBucket(
        foundation::Settings::shared().string(QStringLiteral("storage/bucket")))
        ->upload(data, QString::fromLatin1(signedUpload.policy), QString::fromLatin1(signedUpload.signature),
                 {}, [&outcome](const QString& error, const QVariantMap& result, bool completed) {
                     outcome = UploadOutcome{error, result, completed};
                 });
    // On a timeout the expectation fails but an empty outcome is still returned, so the caller's
    // assert on completed stops the test.
    EXPECT_TRUE(QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 10000));
    return outcome.value_or(UploadOutcome{});
}

} // namespace

// The avatar road without its screen: the upload client stores a signed photo, the service takes
// the stored path as the new avatar, and the next login answers its URL.
TEST(AvatarUploadEndToEnd, UploadedPhotoBecomesTheAvatar) {
    demo::testing::RunningDemoService service;
    ASSERT_TRUE(service.started()) << service.error().toStdString();
    // This must run before any login or upload, because both read their addresses, bucket and
    // storage secret from the shared settings.
    service.pointSettingsHere();
    const QString token = foundation::textOf(logIn().value(QStringLiteral("access_token")));

    const QByteArray photo = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(120000, 'p');
    const QString secret = foundation::Settings::shared().string(QStringLiteral("storage/form_api_secret"));
    // The signed policy expires a minute from now, which covers both uploads below.
    const qint64 expiration = QDateTime::currentSecsSinceEpoch() + 60;
    const UploadOutcome stored =
        uploadWithPolicy(photo, demo::testing::signUpload(photo, "/uavatar/e2e.png", expiration, secret));
    ASSERT_TRUE(stored.completed) << stored.error.toStdString();
    EXPECT_EQ(stored.result.value(QStringLiteral("path")).toString(), "/uavatar/e2e.png");

    APIModel model;
    model.APIModifyUserAvatar();
    const QVariantMap changed = sendAndWait(
        model, {{QStringLiteral("access_token"), token}, {QStringLiteral("avatar"), "/uavatar/e2e.png"}});
    EXPECT_EQ(statusOf(changed), 10000);
    // The next login reports the avatar as a full URL: the service origin, the storage prefix,
    // then the stored path.
    EXPECT_EQ(logIn().value(QStringLiteral("avatar")).toString(),
              service.origin() + QStringLiteral("/storage/quellary/uavatar/e2e.png"));

    // The photo, path and expiry are the same as before, but the secret differs. The expected
    // result is an error with completed false.
    const UploadOutcome refused = uploadWithPolicy(
        photo, demo::testing::signUpload(photo, "/uavatar/e2e.png", expiration, "another-secret="));
    EXPECT_FALSE(refused.completed);
    EXPECT_FALSE(refused.error.isEmpty());
}

#include "tests/demo-service/demo_service_test_fixture.h"

#include "platform/foundation/settings.h"
#include "tests/support/demo/upload_signing.h"

#include <QDateTime>

using demo::testing::SignedUpload;
using demo::testing::signUpload;

namespace {

QString secret() {
    return foundation::Settings::shared().string("storage/form_api_secret");
}

qint64 inAMinute() {
    return QDateTime::currentSecsSinceEpoch() + 60;
}

} // namespace

class StorageUpload : public DemoServiceTest {
protected:
    ServiceClient::Response upload(const SignedUpload& upload, const QByteArray& file,
                                   const QString& bucket = "quellary") {
        return client.postMultipart(
            "/storage/" + bucket,
            {{"policy", upload.policy, {}}, {"signature", upload.signature, {}}, {"file", file, "a1.png"}});
    }
};

TEST_F(StorageUpload, ASignedFileIsStoredAndServed) {
    const QByteArray photo = QByteArray("\xFF\xD8\xFF\xE0 photo bytes ") + QByteArray(150000, 'x');
    const auto reply = upload(signUpload(photo, "/uavatar/a1.png", inAMinute(), secret()), photo);
    ASSERT_EQ(reply.httpStatus, 200) << reply.body.toStdString();
    const QJsonObject json = reply.json();
    EXPECT_EQ(json.value("code").toInt(), 200);
    EXPECT_EQ(json.value("message").toString(), "ok");
    EXPECT_EQ(json.value("path").toString(), "/uavatar/a1.png");
    const QString url = json.value("url").toString();
    EXPECT_EQ(url, service.origin() + "/storage/quellary/uavatar/a1.png");

    const auto served = client.getUrl(url);
    EXPECT_EQ(served.httpStatus, 200);
    EXPECT_EQ(served.body, photo);
    EXPECT_EQ(client.get("/storage/quellary/uavatar/other.png").httpStatus, 404);
}

TEST_F(StorageUpload, RefusedUploads) {
    const QByteArray photo("small photo");
    const QByteArray other("other photo");
    SignedUpload tampered = signUpload(photo, "/uavatar/a1.png", inAMinute(), secret());
    tampered.policy = signUpload(photo, "/uavatar/elsewhere.png", inAMinute(), secret()).policy;
    const struct {
        const char* name;
        SignedUpload upload;
        QByteArray file;
        int httpStatus;
    } cases[] = {
        {"other secret", signUpload(photo, "/uavatar/a1.png", inAMinute(), "not-the-secret="), photo, 401},
        {"policy changed after signing", tampered, photo, 401},
        {"not base64",
         {"%%%", signUpload(photo, "/uavatar/a1.png", inAMinute(), secret()).signature},
         photo,
         400},
        {"expired", signUpload(photo, "/uavatar/a1.png", QDateTime::currentSecsSinceEpoch() - 1, secret()),
         photo, 403},
        {"hash mismatch", signUpload(other, "/uavatar/a1.png", inAMinute(), secret()), photo, 400},
        {"size mismatch", signUpload(photo + "!", "/uavatar/a1.png", inAMinute(), secret()), photo, 400},
    };
    for (const auto& c : cases) {
        const auto reply = upload(c.upload, c.file);
        EXPECT_EQ(reply.httpStatus, c.httpStatus) << c.name;
        EXPECT_EQ(reply.json().value("code").toInt(), c.httpStatus) << c.name;
        EXPECT_FALSE(reply.json().value("message").toString().isEmpty()) << c.name;
        EXPECT_FALSE(reply.json().contains("path")) << c.name;
    }
    EXPECT_EQ(client.get("/storage/quellary/uavatar/a1.png").httpStatus, 404);
}

TEST_F(StorageUpload, MissingPartsAndUnknownBucket) {
    const QByteArray photo("photo");
    const SignedUpload good = signUpload(photo, "/uavatar/a1.png", inAMinute(), secret());
    EXPECT_EQ(upload(good, photo, "another").httpStatus, 404);
    const auto noFile = client.postMultipart(
        "/storage/quellary", {{"policy", good.policy, {}}, {"signature", good.signature, {}}});
    EXPECT_EQ(noFile.httpStatus, 400);
    EXPECT_EQ(client.post("/storage/quellary", {{"policy", good.policy}}).httpStatus, 400);
}

TEST_F(StorageUpload, AStoredFileIsNeverReplaced) {
    const QByteArray first("first photo");
    const QByteArray second("second photo");
    ASSERT_EQ(upload(signUpload(first, "/uavatar/a1.png", inAMinute(), secret()), first).httpStatus, 200);
    for (const QString& path : {QString("/uavatar/a1.png"), QString("/uavatar/default.png")}) {
        const auto refused = upload(signUpload(second, path, inAMinute(), secret()), second);
        EXPECT_EQ(refused.httpStatus, 409) << path.toStdString();
        EXPECT_FALSE(refused.json().contains("path")) << path.toStdString();
    }
    EXPECT_EQ(client.get("/storage/quellary/uavatar/a1.png").body, first);
    EXPECT_NE(client.get("/storage/quellary/uavatar/default.png").body, second);
}

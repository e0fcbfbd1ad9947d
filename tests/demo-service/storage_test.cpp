#include "tests/demo-service/demo_service_test_fixture.h"

#include "platform/foundation/settings.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <algorithm>

namespace {

// The client's signing, written out here so that the service is checked against it, not itself.
struct SignedUpload {
    QByteArray policy;
    QByteArray signature;
};

SignedUpload sign(const QByteArray& file, const QString& path, qint64 expiration, const QString& secret) {
    const QByteArray hash = QCryptographicHash::hash(file, QCryptographicHash::Md5).toHex();
    const qint64 blocks = file.size() < 102400 ? 1 : (file.size() + 102399) / 102400;
    const QString text = QStringLiteral("expiration%1file_blocks%2file_hash%3file_size%4path%5%6")
                             .arg(expiration)
                             .arg(blocks)
                             .arg(QString::fromLatin1(hash))
                             .arg(file.size())
                             .arg(path, secret);
    const QJsonObject policy{{"expiration", expiration},
                             {"file_blocks", blocks},
                             {"file_hash", QString::fromLatin1(hash)},
                             {"file_size", file.size()},
                             {"path", path}};
    return {QJsonDocument(policy).toJson(QJsonDocument::Compact).toBase64(),
            QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex()};
}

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
    const auto reply = upload(sign(photo, "/uavatar/a1.png", inAMinute(), secret()), photo);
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
    SignedUpload tampered = sign(photo, "/uavatar/a1.png", inAMinute(), secret());
    tampered.policy = sign(photo, "/uavatar/elsewhere.png", inAMinute(), secret()).policy;
    const struct {
        const char* name;
        SignedUpload upload;
        QByteArray file;
        int httpStatus;
    } cases[] = {
        {"other secret", sign(photo, "/uavatar/a1.png", inAMinute(), "not-the-secret="), photo, 401},
        {"policy changed after signing", tampered, photo, 401},
        {"not base64", {"%%%", sign(photo, "/uavatar/a1.png", inAMinute(), secret()).signature}, photo, 400},
        {"expired", sign(photo, "/uavatar/a1.png", QDateTime::currentSecsSinceEpoch() - 1, secret()), photo,
         403},
        {"hash mismatch", sign(other, "/uavatar/a1.png", inAMinute(), secret()), photo, 400},
        {"size mismatch", sign(photo + "!", "/uavatar/a1.png", inAMinute(), secret()), photo, 400},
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
    const SignedUpload good = sign(photo, "/uavatar/a1.png", inAMinute(), secret());
    EXPECT_EQ(upload(good, photo, "another").httpStatus, 404);
    const auto noFile = client.postMultipart(
        "/storage/quellary", {{"policy", good.policy, {}}, {"signature", good.signature, {}}});
    EXPECT_EQ(noFile.httpStatus, 400);
    EXPECT_EQ(client.post("/storage/quellary", {{"policy", good.policy}}).httpStatus, 400);
}

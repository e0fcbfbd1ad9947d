/*
 * Sets up review tests that talk to a stub server instead of the real services. SetUp points the
 * service host and the storage host at the stub server through shared settings, saves a signed-in
 * user with a token, and gives the create-comment path a success reply. Tests queue storage
 * answers with queueStored or queueRefused, then inspect what was sent with requestsTo and
 * policyPath. TearDown deletes the saved user file and dismisses any alert still showing, so
 * neither carries into the next test.
 */
#pragma once

#include "platform/foundation/settings.h"
#include "platform/ui/controls/alert_view.h"
#include "service/api_model.h"
#include "service/user_info_store.h"
#include "tests/support/stub/stub_server.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QList>
#include <QRegularExpression>
#include <gtest/gtest.h>

// The service and the cloud storage pointed at a stub server, a signed-in user, and helpers for
// photos and their uploads.
class ReviewsTest : public ::testing::Test {
protected:
    static constexpr auto kToken = "token-1";
    static constexpr auto kCreateComment = "/custom/v1/comment/createComment";
    static constexpr auto kStorage = "/storage/quellary";

    void SetUp() override {
        foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
        // The storage host is the server origin plus "/storage", so uploads arrive at kStorage on
        // the same stub server.
        foundation::Settings::shared().setValue(QStringLiteral("storage/host"),
                                                QString(server.origin() + "/storage"));
        // This APIModel is only used to write the signed-in user. generateUserInfo runs before the
        // fields are saved.
        APIModel store;
        store.generateUserInfo();
        store.saveUserInfoWithInfoDict({{"accessToken", kToken}, {"userIsLogin", true}});
        server.setJsonReply(kCreateComment, R"({"status":10000,"msg":"ok"})");
    }

    void TearDown() override {
        QFile::remove(UserInfoStore::path());
        for (ui::AlertView* alert : ui::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
    }

    // The storage's answer for a stored photo, after `delayMs`.
    void queueStored(const QString& path, int delayMs = 0) {
        teststub::StubReply reply = teststub::StubReply::json(
            QStringLiteral(R"({"code":200,"message":"ok","path":"%1"})").arg(path).toUtf8());
        // A delay lets a test make uploads finish in a chosen order.
        reply.delayMilliseconds = delayMs;
        server.queueReply(kStorage, reply);
    }
    void queueRefused(int delayMs = 0) {
        // A refusal carries 401 both as the HTTP status and as the code in the body.
        teststub::StubReply reply =
            teststub::StubReply::json(R"({"code":401,"message":"bad signature"})", 401);
        reply.delayMilliseconds = delayMs;
        server.queueReply(kStorage, reply);
    }

    [[nodiscard]] QList<teststub::RecordedRequest> requestsTo(const QString& path) const {
        QList<teststub::RecordedRequest> found;
        for (const teststub::RecordedRequest& request : server.requests()) {
            if (request.path == path) {
                found.append(request);
            }
        }
        return found;
    }
    // The save path in an upload's policy.
    [[nodiscard]] static QString policyPath(const teststub::RecordedRequest& upload) {
        // Finds the multipart part named policy, skips its remaining header lines up to the blank
        // line, and captures the base64 text. That text is decoded, the "path" value is read from
        // the JSON, and escaped slashes are turned back into "/". For example, a policy decoding
        // to {"path":"\/a\/b.jpg"} gives "/a/b.jpg". If there is no policy part or no path key,
        // the result is an empty string.
        static const QRegularExpression policyPart(
            QStringLiteral("name=\"policy\"\\r\\n(?:[^\\r\\n]+\\r\\n)*\\r\\n([A-Za-z0-9+/=]+)"));
        const QByteArray policy =
            QByteArray::fromBase64(policyPart.match(QString::fromLatin1(upload.body)).captured(1).toLatin1());
        static const QRegularExpression pathKey(QStringLiteral("\"path\":\"([^\"]+)\""));
        return pathKey.match(QString::fromUtf8(policy))
            .captured(1)
            .replace(QStringLiteral("\\/"), QStringLiteral("/"));
    }

    // A small JPEG photo of one colour.
    [[nodiscard]] static QByteArray photo(Qt::GlobalColor color) {
        // Builds a 40 by 40 image filled with one colour and encodes it as JPEG into memory, so no
        // file is written.
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(color);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        return data;
    }

    teststub::StubServer server;
};

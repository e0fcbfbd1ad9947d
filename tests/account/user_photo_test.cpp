/*
 * Tests the avatar screen of a signed-in user against the stub server, which answers both the file
 * storage and the service. Applying a picked photo uploads it to the storage with a base64 policy
 * naming its path, then sends that path to the avatar-change endpoint; on success it stores the
 * new URL and pops the screen. A failure at either step shows an alert and keeps the old avatar. A
 * last test checks how the stored URL's host part is reused.
 */
#include "account/user_photo_view_controller.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/progress_overlay.h"
#include "tests/account/account_fixture.h"
#include "widgets/orange_button_view.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

constexpr auto kStoragePath = "/storage/quellary";
constexpr auto kAvatarPath = "/user/modifyUserAvatar";

// The policy part of a multipart upload, decoded.
QJsonObject policyOf(const teststub::RecordedRequest& upload) {
    // Matches the multipart part named policy and takes its base64 text; with no match the capture
    // is empty, so the result is an empty object.
    const auto match = QRegularExpression(R"re(name="policy"\r\n\r\n([A-Za-z0-9+/=]+)\r\n)re")
                           .match(QString::fromLatin1(upload.body));
    return QJsonDocument::fromJson(QByteArray::fromBase64(match.captured(1).toLatin1())).object();
}

class UserPhotoTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        signIn();
        _screen = show(ui::ViewController::create<UserPhotoViewController>());
    }

    // The reply's HTTP status is code itself, with a message that depends only on whether code is
    // 200. The storage path is used raw, not under the service's API prefix.
    void storageAnswers(int code, const QString& path = {}) {
        QJsonObject answer{{"code", code},
                           {"message", code == 200 ? "ok" : "signature does not match the policy"}};
        if (!path.isEmpty()) {
            answer.insert("path", path);
        }
        _server.setJsonReply(kStoragePath, QJsonDocument(answer).toJson(QJsonDocument::Compact), code);
    }

    // Answers the upload with the path its policy asked for.
    void storageStoresWhatItIsGiven() {
        // Each storage upload resets the storage reply so that its path echoes the one the
        // upload's policy asked for, letting the test work without knowing the generated name in
        // advance.
        QObject::connect(&_server, &teststub::StubServer::requestReceived, &_server,
                         [this](const teststub::RecordedRequest& request) {
                             if (request.path == kStoragePath) {
                                 storageAnswers(200, policyOf(request).value("path").toString());
                             }
                         });
    }

    void pickPhoto(const QColor& colour) {
        driver::tap(_screen->userPhotoImageView());
        ASSERT_TRUE(chooseInPhotoLibrary(photoFile(colour)));
    }

    void apply() { driver::tap(_screen->applyOrangeButtonView()->orangeButton()); }

    std::shared_ptr<UserPhotoViewController> _screen;
};

TEST_F(UserPhotoTest, ApplyWithoutAPhotoAsksForOneAndCancelGoesBack) {
    EXPECT_EQ(_screen->title(), "头像相册");
    EXPECT_TRUE(driver::visibleTexts(_screen->view()).contains("点此打开手机相册"));
    apply();
    EXPECT_EQ(takeAlertMessage(), "请选择头像");
    driver::settle();
    EXPECT_TRUE(_server.requests().isEmpty());

    driver::tap(_screen->cancelOrangeButtonView()->orangeButton());
    ASSERT_TRUE(waitForPop(_screen.get()));
    // Cancelling leaves the avatar the fixture stored at sign-in.
    EXPECT_EQ(stored().value("avatar"), kAvatar);
}

TEST_F(UserPhotoTest, PickedPhotoShowsAsTheSquareCropAndAnotherPickReplacesIt) {
    pickPhoto(Qt::red);
    // The pick is kept as a 300 by 300 square, and a second pick replaces both the kept image and
    // what the view shows.
    EXPECT_EQ(_screen->pickedImage().size(), QSize(300, 300));
    EXPECT_EQ(_screen->userPhotoImageView()->image().toImage().pixelColor(10, 10), QColor(Qt::red));
    pickPhoto(Qt::blue);
    EXPECT_EQ(_screen->userPhotoImageView()->image().toImage().pixelColor(10, 10), QColor(Qt::blue));
    const QRectF image = _screen->userPhotoImageView()->frame();
    EXPECT_EQ(image.width(), 304);
    EXPECT_EQ(image.height(), 304);
}

// The photo goes to the storage under a fresh "/uavatar/" name with a signed policy; the stored path
// goes to the service; the store gets the stored URL's host part followed by the new path.
TEST_F(UserPhotoTest, UploadThenAvatarChangeStoresTheNewUrl) {
    storageStoresWhatItIsGiven();
    reply(kAvatarPath, R"({"status":10000,"msg":"修改成功"})");
    pickPhoto(Qt::green);
    apply();

    ASSERT_TRUE(waitForPop(_screen.get()));
    const auto uploads = _server.requestsTo(kStoragePath);
    ASSERT_EQ(uploads.size(), 1);
    const QJsonObject policy = policyOf(uploads.front());
    const QString storedPath = policy.value("path").toString();
    // The name is 32 lowercase hex characters with a png extension under the avatar folder.
    EXPECT_TRUE(QRegularExpression("^/uavatar/[0-9a-f]{32}\\.png$").match(storedPath).hasMatch())
        << storedPath.toStdString();
    EXPECT_GE(policy.value("expiration").toInteger(), QDateTime::currentSecsSinceEpoch() + 59);
    EXPECT_TRUE(uploads.front().body.contains("\xFF\xD8")) << "the photo goes up as JPEG data";

    const auto changes = _server.requestsTo(path(kAvatarPath));
    ASSERT_EQ(changes.size(), 1);
    // The service gets only the token and the bare path; the full URL is built on the device for
    // the store.
    EXPECT_EQ(changes.front().formFields.keys(), QStringList({"access_token", "avatar"}));
    EXPECT_EQ(changes.front().formFields.value("access_token"), kToken);
    EXPECT_EQ(changes.front().formFields.value("avatar"), storedPath);
    EXPECT_EQ(stored().value("avatar").toString(), "http://cdn.example/storage/quellary" + storedPath);
    // No progress overlay remains after the flow finishes.
    EXPECT_TRUE(ui::ProgressOverlay::overlaysForView(_screen->view()).isEmpty());
}

// A refused upload leaves the old avatar and the screen, so the user can apply again; the retry
// stores the photo under a new name.
TEST_F(UserPhotoTest, RefusedSignatureLeavesTheOldAvatarAndARetryUsesANewName) {
    storageAnswers(401);
    pickPhoto(Qt::green);
    apply();
    // A 401 from storage shows an upload-failure alert, stops before the avatar change, and keeps
    // the screen.
    EXPECT_EQ(takeAlertMessage(), "上传失败");
    EXPECT_EQ(topScreen(), _screen.get());
    EXPECT_TRUE(_server.requestsTo(path(kAvatarPath)).isEmpty());
    EXPECT_EQ(stored().value("avatar"), kAvatar);

    apply();
    EXPECT_EQ(takeAlertMessage(), "上传失败");
    const auto uploads = _server.requestsTo(kStoragePath);
    ASSERT_EQ(uploads.size(), 2);
    // Each apply makes a new path in its policy, so the retry does not reuse the refused name.
    EXPECT_NE(policyOf(uploads[0]).value("path"), policyOf(uploads[1]).value("path"));
}

TEST_F(UserPhotoTest, RefusedAvatarChangeKeepsTheOldUrl) {
    storageStoresWhatItIsGiven();
    reply(kAvatarPath, R"({"status":20004,"msg":"头像文件不存在"})");
    pickPhoto(Qt::green);
    apply();
    EXPECT_EQ(takeAlertMessage(), "头像文件不存在");
    EXPECT_EQ(stored().value("avatar"), kAvatar);
    EXPECT_EQ(topScreen(), _screen.get());
}

// Without a "/uavatar/" in the stored URL there is no host part to keep: the bucket's URL serves.
TEST(UserPhotoAvatarUrl, StoredUrlGivesItsHostPartOrTheBucketsUrlServes) {
    auto& settings = foundation::Settings::shared();
    // The storage host setting is saved and restored at the end, since the test changes the shared
    // settings.
    const QString host = settings.string("storage/host");
    settings.setValue("storage/host", "http://files.example/storage");
    // Everything before the first "/uavatar/" in the stored URL is kept and the new path appended,
    // so a URL holding it twice keeps only the part before the first. Without it, or when empty,
    // the configured storage host followed by the storage path segment is used instead.
    const struct {
        const char* stored;
        const char* url;
    } cases[] = {
        {"http://cdn.example/b/uavatar/old.png", "http://cdn.example/b/uavatar/new.png"},
        {"http://cdn.example/uavatar/x/uavatar/old.png", "http://cdn.example/uavatar/new.png"},
        {"http://cdn.example/avatars/old.png", "http://files.example/storage/quellary/uavatar/new.png"},
        {"", "http://files.example/storage/quellary/uavatar/new.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserPhotoViewController::avatarUrlWithPath(c.stored, "/uavatar/new.png"), c.url)
            << c.stored;
    }
    settings.setValue("storage/host", host);
}

} // namespace

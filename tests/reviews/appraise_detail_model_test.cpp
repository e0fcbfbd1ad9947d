/*
 * Exercises AppraiseDetailModel on its own against the stub server. Reports turns every callback
 * into an event string and, as the editor does, starts the create-comment request once all photos
 * are uploaded. A publish therefore runs from photo uploads to the review request. The fixture's
 * `publish` sets the comment id, the three scores and the content before starting the uploads.
 * Tests then compare the event list with the form fields that `requestsTo` recorded.
 */
#include "reviews/appraise_detail_model.h"
#include "tests/reviews/reviews_fixture.h"
#include "tests/support/driver/driver.h"

#include <QSet>
#include <algorithm>
#include <functional>

namespace {

// What the model reported, in order.
struct Reports {
    QStringList events;

    // attach replaces all five callbacks of the model, so events only ever reflects this Reports.
    void attach(AppraiseDetailModel& model) {
        // The count is the number of uploads finished so far, which gives "uploaded 1", "uploaded
        // 2" and so on.
        model.uploadImageSuccessWithNumber = [this](int count) {
            events.append(QStringLiteral("uploaded %1").arg(count));
        };
        // The editor sends the review once every photo is in; so does this owner.
        model.uploadImageSuccess = [this, sender = &model] {
            events.append(QStringLiteral("all uploaded"));
            sender->startFetchingFromServer();
        };
        // The failure text is dropped here; one test checks it by installing its own callback.
        model.uploadImageFailure = [this](const QString&) { events.append(QStringLiteral("upload failed")); };
        model.onSuccess = [this] { events.append(QStringLiteral("created")); };
        model.onFailure = [this](const QString& message) {
            events.append(QStringLiteral("refused ") + message);
        };
    }
    // A run has ended on "created", a refusal or a failed upload. "all uploaded" does not count,
    // because the create-comment request still follows it.
    [[nodiscard]] bool ended() const {
        return !events.isEmpty() && (events.last() == "created" || events.last().startsWith("refused") ||
                                     events.last() == "upload failed");
    }
};

class AppraiseDetailModelTest : public ReviewsTest {
protected:
    void SetUp() override {
        ReviewsTest::SetUp();
        model = AppraiseDetailModel::create();
        model->setProfileDict({{"id", 77},
                               {"product_id", 1005},
                               {"pname", "法式美甲单色"},
                               {"price", 12.5},
                               {"old_price", 128},
                               {"index_pic_url", "http://127.0.0.1/p.png"}});
        reports.attach(*model);
    }

    void publish(const QString& text = QStringLiteral("很好很好很好很好很好")) {
        // The comment id is taken from the profile's `id` first, and the uploads start last, since
        // that call begins the run. The default text is ten characters.
        model->setCommentIdFromProfileDict();
        model->setDescriptionScore("5");
        model->setAttitudeScore("4");
        model->setEnvironmentScore("3");
        model->setContent(text);
        model->startUploadingImages();
    }

    std::shared_ptr<AppraiseDetailModel> model;
    Reports reports;
};

} // namespace

TEST_F(AppraiseDetailModelTest, HeaderTextsAndThePhotoList) {
    EXPECT_EQ(model->getProfileTitle(), "法式美甲单色");
    // A fractional price keeps its fraction (12.5 gives "12.5元"), a whole one shows none, and the
    // integer product_id comes back as text.
    EXPECT_EQ(model->getProfileMoney(), "12.5元");
    EXPECT_EQ(model->getProfileOldMoney(), "128元");
    EXPECT_EQ(model->getProfileProductId(), "1005");

    // Four photos are added but only three are kept. Index 3 then reads as null data, removing it
    // does nothing, and removing index 0 moves the green photo to the front.
    for (const Qt::GlobalColor color : {Qt::red, Qt::green, Qt::blue, Qt::black}) {
        model->addImageData(photo(color));
    }
    EXPECT_EQ(model->imageCount(), 3);
    EXPECT_TRUE(model->imageDataAtIndex(3).isNull());
    model->removeImageAtIndex(3);
    EXPECT_EQ(model->imageCount(), 3);
    model->removeImageAtIndex(0);
    EXPECT_EQ(model->imageDataAtIndex(0), photo(Qt::green));
    EXPECT_EQ(model->imageCount(), 2);
}

TEST_F(AppraiseDetailModelTest, ContentIsEmojiEscapedThenPercentEscaped) {
    // The typed U+0002 is dropped, the emoji becomes its escaped name, and the percent escaping
    // turns a space into %20 and % into %25 while leaving ! & = as they are.
    model->setContent(QString::fromUtf8("好 吃😀!&=%") + QChar(0x0002));
    EXPECT_EQ(model->content(), "%E5%A5%BD%20%E5%90%83%02faceGrinningFace%03!&=%25");
}

TEST_F(AppraiseDetailModelTest, WithoutPhotosTheReviewGoesOutAtOnceWithoutPicUrls) {
    publish();
    // With no photos, "all uploaded" is reported straight away, before any wait, and the review
    // request follows.
    EXPECT_EQ(reports.events.value(0), "all uploaded");
    ASSERT_TRUE(driver::waitFor([&] { return reports.ended(); }));
    EXPECT_EQ(reports.events, QStringList({"all uploaded", "created"}));
    const QList<teststub::RecordedRequest> sent = requestsTo(kCreateComment);
    ASSERT_EQ(sent.size(), 1);
    const QMultiMap<QString, QString>& fields = sent.first().formFields;
    EXPECT_EQ(fields.value("access_token"), kToken);
    EXPECT_EQ(fields.value("comment_id"), "77");
    EXPECT_EQ(fields.value("description_score"), "5");
    EXPECT_EQ(fields.value("attitude_score"), "4");
    EXPECT_EQ(fields.value("environment_score"), "3");
    EXPECT_EQ(fields.value("content"), model->content());
    // No pic_urls[] field is sent and storage is never called.
    EXPECT_FALSE(fields.contains("pic_urls[]"));
    EXPECT_TRUE(requestsTo(kStorage).isEmpty());
}

// The token goes as the store holds it when the review is sent, not as it was when the editor opened.
TEST_F(AppraiseDetailModelTest, TheReviewCarriesTheTokenStoredWhenItIsSent) {
    const struct {
        const char* name;
        std::function<void()> change;
        QString sent;
    } cases[] = {
        {"signed in again",
         [] {
             // The new token is saved after the model was created, so the sent value shows the
             // token is read at send time.
             APIModel().saveUserInfoWithInfoDict({{"accessToken", "token-2"}});
         },
         "token-2"},
        {"signed out", [] { QFile::remove(UserInfoStore::path()); }, ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Every case starts from kToken and an empty request log, so waitForRequests(1) sees only
        // that case's review.
        APIModel().saveUserInfoWithInfoDict({{"accessToken", kToken}});
        server.clearRequests();
        const auto opened = AppraiseDetailModel::create();
        opened->setProfileDict({{"id", 77}});
        Reports sending;
        sending.attach(*opened);
        each.change();
        opened->setCommentIdFromProfileDict();
        opened->startUploadingImages();
        ASSERT_TRUE(server.waitForRequests(1));
        EXPECT_EQ(requestsTo(kCreateComment).value(0).formFields.value("access_token").toStdString(),
                  each.sent.toStdString());
        ASSERT_TRUE(driver::waitFor([&] { return sending.ended(); }));
        APIModel().generateUserInfo();
    }
}

// The first upload answers last: the paths go out in the order the uploads completed.
TEST_F(AppraiseDetailModelTest, ThreePhotosUploadSideBySideUnderNamesOfTheirOwn) {
    for (const Qt::GlobalColor color : {Qt::red, Qt::green, Qt::blue}) {
        model->addImageData(photo(color));
    }
    // The delays make the uploads answer second, third, first, while all three were sent at once.
    queueStored("/comments/first.jpg", 600);
    queueStored("/comments/second.jpg");
    queueStored("/comments/third.jpg", 300);
    publish();
    ASSERT_TRUE(server.waitForRequests(3));
    // No event has been reported by the time all three requests are in, so the uploads ran side by
    // side rather than one after another.
    EXPECT_TRUE(reports.events.isEmpty()); // all three went out before any answer
    ASSERT_TRUE(driver::waitFor([&] { return reports.ended(); }));
    EXPECT_EQ(reports.events,
              QStringList({"uploaded 1", "uploaded 2", "uploaded 3", "all uploaded", "created"}));

    QSet<QString> names;
    for (const teststub::RecordedRequest& upload : requestsTo(kStorage)) {
        // Each upload is signed for its own name: /comments/ followed by 32 hex digits and .jpg.
        // The set below proves the three names differ.
        const QString path = policyPath(upload);
        EXPECT_TRUE(QRegularExpression("^/comments/[0-9a-f]{32}\\.jpg$").match(path).hasMatch())
            << path.toStdString();
        names.insert(path);
    }
    EXPECT_EQ(names.size(), 3);
    // A multi-map lists the values of a key newest first.
    QStringList sentPaths = requestsTo(kCreateComment).first().formFields.values("pic_urls[]");
    std::reverse(sentPaths.begin(), sentPaths.end());
    // The paths the storage answered come out in completion order, not in the order the photos
    // were added.
    EXPECT_EQ(sentPaths, QStringList({"/comments/second.jpg", "/comments/third.jpg", "/comments/first.jpg"}));
}

// A publish after a failed upload starts afresh: the answers still due from the first one are
// dropped, and the review carries the second publish's paths once each.
TEST_F(AppraiseDetailModelTest, AfterAFailedUploadASecondPublishSendsItsOwnPathsOnce) {
    model->addImageData(photo(Qt::red));
    model->addImageData(photo(Qt::blue));
    // The first upload is refused. The second answers 800 ms later, after the failure has already
    // ended the run.
    queueRefused();
    queueStored("/comments/late.jpg", 800);
    publish();
    ASSERT_TRUE(driver::waitFor([&] { return reports.ended(); }));
    EXPECT_EQ(reports.events, QStringList({"upload failed"}));
    EXPECT_FALSE(model->isPublishing());

    // These answer after 1000 ms, so the stale 800 ms answer from the failed run arrives during
    // this run and has to be dropped.
    queueStored("/comments/a.jpg", 1000);
    queueStored("/comments/b.jpg", 1000);
    reports.events.clear();
    publish();
    model->startUploadingImages(); // a second tap while it runs starts nothing
    ASSERT_TRUE(driver::waitFor([&] { return reports.ended(); }));
    EXPECT_EQ(reports.events, QStringList({"uploaded 1", "uploaded 2", "all uploaded", "created"}));
    // Two uploads from the failed run plus two from this one.
    EXPECT_EQ(requestsTo(kStorage).size(), 4);
    const QList<teststub::RecordedRequest> sent = requestsTo(kCreateComment);
    ASSERT_EQ(sent.size(), 1);
    QStringList paths = sent.first().formFields.values("pic_urls[]");
    paths.sort();
    EXPECT_EQ(paths, QStringList({"/comments/a.jpg", "/comments/b.jpg"}));
}

// A photo the storage does not keep is reported in the app's words, whatever the storage said,
// and no review goes out.
TEST_F(AppraiseDetailModelTest, ARefusedPhotoIsReportedInTheAppsWords) {
    const struct {
        const char* what;
        int httpStatus;
        QByteArray reply;
        QString shown;
    } cases[] = {
        {"storage full", 507, R"({"code":507,"message":"storage is full, try again later"})",
         "图片暂时无法保存，请稍后再试"},
        {"busy", 503, R"({"code":503,"message":"too many request bodies on their way"})",
         "图片暂时无法保存，请稍后再试"},
        {"client's share", 429,
         R"({"code":429,"message":"too many request bodies on their way from this client"})",
         "图片暂时无法保存，请稍后再试"},
        {"bad signature", 401, R"({"code":401,"message":"signature does not match the policy"})",
         "图片上传失败"},
    };
    // Each case adds one photo, answers its upload with the case's status, waits for the publish
    // to stop, then removes the photo so the next case also has exactly one.
    for (const auto& c : cases) {
        QString shown;
        // The failure text is captured directly, replacing the Reports callback for the rest of
        // the test.
        model->uploadImageFailure = [&shown](const QString& text) { shown = text; };
        model->addImageData(photo(Qt::red));
        server.queueReply(kStorage, teststub::StubReply::json(c.reply, c.httpStatus));
        publish();
        ASSERT_TRUE(driver::waitFor([&] { return !model->isPublishing(); })) << c.what;
        // Statuses 507, 503 and 429 all map to the same try-later text, and 401 maps to a plain
        // upload-failed text, whatever message the storage sent.
        EXPECT_EQ(shown, c.shown) << c.what;
        model->removeImageAtIndex(0);
    }
    EXPECT_TRUE(requestsTo(kCreateComment).isEmpty());
}

TEST_F(AppraiseDetailModelTest, ARefusedReviewReportsTheServicesMessage) {
    server.setJsonReply(kCreateComment, R"({"status":10042,"msg":"评价内容应为10到500个字"})");
    publish();
    ASSERT_TRUE(driver::waitFor([&] { return reports.ended(); }));
    // The service's msg reaches onFailure unchanged, and publishing stops.
    EXPECT_EQ(reports.events.last(), "refused 评价内容应为10到500个字");
    EXPECT_FALSE(model->isPublishing());
}

// The uploads and the request hold the model: a publish goes on after its owner let go.
TEST_F(AppraiseDetailModelTest, APublishCompletesAfterItsOwnerLetGo) {
    model->addImageData(photo(Qt::red));
    queueStored("/comments/kept.jpg", 300);
    publish();
    // Only the test's reference is dropped here; the run still ends with "created" and the stored
    // path.
    model.reset();
    ASSERT_TRUE(driver::waitFor([&] { return reports.ended(); }));
    EXPECT_EQ(reports.events.last(), "created");
    EXPECT_EQ(requestsTo(kCreateComment).first().formFields.value("pic_urls[]"), "/comments/kept.jpg");
}

/*
 * End-to-end tests of the review editor against a running demo service. SetUp issues a token for
 * the demo user, saves it as the signed-in user's info and shows a navigation controller over a
 * plain root screen. The tests drive the screens through the driver helpers: star taps, typed text
 * and photo library picks. They then check the service's own state: its pending items, its stored
 * reviews and its stored files. Two tests first fill the service's upload storage through
 * fillStorageFrom, once with one address's avatars and once with unreferenced uploads from many
 * addresses, and then publish into the filled storage.
 */
#include "goods/snatch_detail_appraise_model.h"
#include "goods/snatch_detail_appraise_view.h"
#include "goods/snatch_goods_detail_view_controller.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/core/navigation_controller.h"
#include "reviews/appraise_detail_grade_view.h"
#include "reviews/appraise_detail_model.h"
#include "reviews/appraise_detail_view_controller.h"
#include "reviews/appraise_detail_views.h"
#include "service/api_model.h"
#include "service/user_info_store.h"
#include "tests/e2e/api_round_trip.h"
#include "tests/support/demo/running_demo_service.h"
#include "tests/support/driver/driver.h"
#include "tests/support/driver/photo_library.h"

#include <algorithm>

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The same id is given to tokens.issue and to reviews.pendingOf, so the token and the pending list
// belong to one account.
constexpr qint64 kDemoUserId = 10086;
constexpr auto kUnpaidHotPotOrder = "QL2026000101"; // the fixture's unpaid order of product 1001
// Kept as text because pendingItemOf compares it with demo::idText of each item's product_id.
constexpr auto kHotPotId = "1001";

// The demo user signed in, against the demo service.
class ReviewEditorEndToEnd : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs against a service that
    // failed to start.
    void SetUp() override {
        ASSERT_TRUE(service.started()) << service.error().toStdString();
        service.pointSettingsHere();
        // Kept in the fixture so a test can also call the API directly with it, as the payment
        // test does.
        token = service.service().state().tokens.issue(kDemoUserId);
        APIModel store;
        store.generateUserInfo();
        // With the token and the login flag saved, the app's screens read the demo user as signed
        // in.
        store.saveUserInfoWithInfoDict({{"accessToken", token}, {"userIsLogin", true}});
        root = ui::ViewController::create<ui::ViewController>();
        navigation = ui::ViewController::create<ui::NavigationController>(root);
        window = driver::showWindow(navigation);
    }
    void TearDown() override {
        // The window is released before the navigation controller it shows.
        window.reset();
        navigation.reset();
        // Deletes the user info saved in SetUp so that it does not reach the next test.
        QFile::remove(UserInfoStore::path());
    }

    // The user's item awaiting the review of the product, as the service lists it.
    QVariantMap pendingItemOf(const QString& productId) {
        // Takes the first pending item of the demo user whose product id matches.
        for (const QJsonObject& item : service.service().state().reviews.pendingOf(kDemoUserId)) {
            if (demo::idText(item.value("product_id")) == productId) {
                return item.toVariantMap();
            }
        }
        // An empty map means the product is not awaiting a review. Tests assert this both before a
        // payment and after a publish.
        return {};
    }
    // Builds a 300 by 200 image of one colour and hands it to the overload below.
    void pickPhoto(AppraiseDetailViewController* editor, Qt::GlobalColor color, const QString& name) {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(color);
        pickPhoto(editor, image, name);
    }
    void pickPhoto(AppraiseDetailViewController* editor, const QImage& image, const QString& name) {
        // The camera cell is the last item of section 0. Tapping it opens the image picker.
        const int camera = editor->commentCollectionView()->numberOfItemsInSection(0) - 1;
        driver::tap(editor->commentCollectionView()->cellForItemAtIndexPath(
            ui::IndexPath::forItemInSection(camera, 0)));
        // A fatal assertion in a void helper returns only from the helper, and the calling test
        // goes on.
        ASSERT_NE(editor->imagePicker(), nullptr);
        const QString file = photos.filePath(name);
        // QImage::save picks the format from the file name's suffix, so "table.jpg" is written as
        // JPEG and "hotpot.png" as PNG.
        ASSERT_TRUE(image.save(file));
        ASSERT_TRUE(driver::chooseInPhotoLibrary(window.get(), file));
    }
    // The editor for a product awaiting the demo user's review, scored and written.
    std::shared_ptr<AppraiseDetailViewController> openWrittenEditor(const QString& productId) {
        auto editor = ui::ViewController::create<AppraiseDetailViewController>();
        // The item as the service lists it becomes the editor's profile. It is empty if the
        // product is not pending.
        editor->setProfileDict(pendingItemOf(productId));
        navigation->pushViewController(editor, true);
        driver::settle();
        // The star arrays are indexed from zero, so these taps give the scores 5, 4 and 5.
        driver::tap(editor->descriptionGradeView()->starArray().at(4));
        driver::tap(editor->attitudeGradeView()->starArray().at(3));
        driver::tap(editor->environmentGradeView()->starArray().at(4));
        driver::typeText(editor->commentTextView(), QString::fromUtf8("做得很细致，颜色也很正，下次还来"));
        // Taps away from the text view after typing, before any photo is picked or publish is
        // tapped.
        driver::tap(editor->environmentGradeView()->titleLabel());
        return editor;
    }
    // Pictures of the given size that others store from their addresses, one after the other,
    // until the storage refuses one: a path each under the folder, made an account's avatar
    // when `asAvatars`. Answers how many were stored.
    int fillStorageFrom(const QStringList& addresses, const QList<qint64>& sizes, bool asAvatars) {
        auto& state = service.service().state();
        int stored = 0;
        for (const QString& address : addresses) {
            for (int index = 0; index < sizes.size(); ++index) {
                const QString path = QStringLiteral("/%1/%2-%3.png")
                                         .arg(asAvatars ? "uavatar" : "comments", address)
                                         .arg(index);
                // The file is four fixed bytes, the path and then sizes[index] filler bytes. Its
                // length is therefore the size plus the path length plus four, and no two paths
                // give the same content.
                const QByteArray picture =
                    QByteArray("\xFF\xD8\xFF\xE0", 4) + path.toLatin1() + QByteArray(sizes.at(index), 'x');
                // The store is told which uploads are referenced, so it can treat the pictures
                // that accounts or reviews use differently from the others.
                if (state.storedFiles.store(path, picture, state.clock.now(), address,
                                            state.referencedUploads()) !=
                    demo::UploadStore::Outcome::Stored) {
                    // A refusal ends only this address's sizes. The next address still starts
                    // again from index 0.
                    break;
                }
                ++stored;
                if (asAvatars) {
                    // The phone number is "139" followed by the running count and the index, each
                    // padded to four digits. For example, stored 3 and index 2 give "13900030002",
                    // so every account gets a different number.
                    demo::Account& account = state.accounts.create(
                        QStringLiteral("139%1%2")
                            .arg(stored, 4, 10, QChar('0'))
                            .arg(index, 4, 10, QChar('0')),
                        path, demo::PasswordHash::make(QStringLiteral("filler-password")));
                    // The avatar is claimed for the account from the address that stored it, and
                    // the account then points at the path, so the upload counts as referenced.
                    EXPECT_TRUE(state.storedFiles.claimAvatar(path, address, account.id));
                    account.avatarPath = path;
                }
            }
        }
        // The count is summed over all addresses, not per address.
        return stored;
    }
    // Taps "发表评价": true once the editor has closed or shows an alert.
    bool publishAndWaitForTheOutcome(AppraiseDetailViewController* editor) {
        // The right bar button is the editor's publish button.
        driver::tap(editor->rightBarButton());
        // Either outcome ends the wait: the editor popped back to the root, or an alert is
        // showing. Callers then check which one happened.
        return driver::waitFor(
            [this] {
                return navigation->topViewController() == root.get() || driver::visibleAlert() != nullptr;
            },
            20000);
    }
    // A photo of random pixels: its JPEG data is about as large as a camera's.
    [[nodiscard]] static QImage noisyPhoto(int side, quint32 seed) {
        // Each pixel is opaque with a random 24-bit colour. Such noise compresses poorly, and the
        // fixed seed makes every run produce the same image.
        QImage image(side, side, QImage::Format_RGB32);
        QRandomGenerator random(seed);
        for (int y = 0; y < side; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < side; ++x) {
                line[x] = 0xFF000000U | random.bounded(0x1000000U);
            }
        }
        return image;
    }

    // Members are destroyed in reverse order, so the temporary photo folder goes first and the
    // service stops last.
    demo::testing::RunningDemoService service;
    QString token;
    ui::ViewControllerPtr root;
    std::shared_ptr<ui::NavigationController> navigation;
    std::unique_ptr<ui::Window> window;
    // QTemporaryDir deletes its folder and the photos in it when it is destroyed.
    QTemporaryDir photos;
};

} // namespace

TEST_F(ReviewEditorEndToEnd, APaidOrdersProductIsReviewedWithTwoPhotosAndShowsOnItsPage) {
    // The fixture's order of product 1001 is unpaid, so the product cannot be reviewed yet.
    EXPECT_TRUE(pendingItemOf(kHotPotId).isEmpty());
    APIModel payment;
    payment.APIPayOrder();
    // The pay request is sent directly with the fixture's token. 10000 is the status of a
    // successful reply.
    ASSERT_EQ(statusOf(sendAndWait(payment, {{"access_token", token},
                                             {"order_id", kUnpaidHotPotOrder},
                                             {"pay_type", "1"},
                                             {"pay_pwd", "246810"}})),
              10000);
    const QVariantMap pending = pendingItemOf(kHotPotId);
    ASSERT_FALSE(pending.isEmpty());

    auto editor = ui::ViewController::create<AppraiseDetailViewController>();
    editor->setProfileDict(pending);
    navigation->pushViewController(editor, true);
    driver::settle();
    EXPECT_EQ(editor->profileView()->titleLabel()->text(), "双人麻辣火锅套餐");
    EXPECT_EQ(editor->profileView()->moneyLabel()->text(), "99元");

    driver::tap(editor->descriptionGradeView()->starArray().at(4));
    driver::tap(editor->attitudeGradeView()->starArray().at(3));
    driver::tap(editor->environmentGradeView()->starArray().at(4));
    const QString text = QString::fromUtf8("毛肚很新鲜，锅底香而不燥🍲 下次还来！");
    driver::typeText(editor->commentTextView(), text);
    driver::tap(editor->environmentGradeView()->titleLabel());
    // One photo is picked under a PNG name and one under a JPEG name. Both are checked below to be
    // stored with a ".jpg" path.
    pickPhoto(editor.get(), Qt::darkRed, "hotpot.png");
    pickPhoto(editor.get(), Qt::darkYellow, "table.jpg");
    driver::tap(editor->rightBarButton());
    // The editor pops itself back to the root once the review is published.
    ASSERT_TRUE(driver::waitFor([this] { return navigation->topViewController() == root.get(); }, 10000));
    EXPECT_TRUE(pendingItemOf(kHotPotId).isEmpty());

    auto page = ui::ViewController::create<SnatchGoodsDetailViewController>();
    page->setProductId(kHotPotId);
    navigation->pushViewController(page, false);
    SnatchDetailAppraiseModel* reviews = page->appraiseView()->appraiseModel();
    ASSERT_TRUE(driver::waitFor([&] { return reviews->count() > 0; }));
    driver::settle();
    EXPECT_EQ(reviews->getContentAtIndex(0), text);
    // With the stars 5, 4 and 5, the page shows a score of 5.
    EXPECT_EQ(reviews->getScoreAtIndex(0), 5);
    const QList<QUrl> pictures = reviews->getImageArrayAtIndex(0);
    ASSERT_EQ(pictures.size(), 2);
    for (const QUrl& picture : pictures) {
        EXPECT_TRUE(picture.path().startsWith("/storage/quellary/comments/"))
            << picture.toString().toStdString();
        EXPECT_TRUE(picture.path().endsWith(".jpg"));
    }
    // Two distinct URLs, so the second upload did not overwrite the first.
    EXPECT_NE(pictures.at(0), pictures.at(1));
    // The review's row has a cell once the page shows it.
    ASSERT_TRUE(driver::waitFor([&] { return !page->webView()->isLoading(); }));
    driver::settle();
    ui::ScrollView* scroll = page->scrollView();
    // Scrolls to the top of the appraise view but never past the scroll view's largest offset.
    scroll->setContentOffset({0, std::min(page->appraiseView()->convertPointToView({}, scroll).y(),
                                          scroll->maximumContentOffset().y())});
    driver::settle();
    EXPECT_TRUE(driver::visibleTexts(page->view()).contains(text));
    driver::saveScreenshot(page->appraiseView(), "review-on-goods-detail");
}

// The model alone against the demo service: three photos stored side by side, one review with all
// three paths.
TEST_F(ReviewEditorEndToEnd, TheModelStoresThreePhotosAndCreatesTheReviewWithTheirPaths) {
    // Product 1005 is pending in the fixture without any payment.
    const QVariantMap pending = pendingItemOf("1005");
    ASSERT_FALSE(pending.isEmpty());
    auto model = AppraiseDetailModel::create();
    model->setProfileDict(pending);
    for (const Qt::GlobalColor color : {Qt::red, Qt::green, Qt::blue}) {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(color);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        // Each photo is handed to the model as JPEG bytes, without going through the picker.
        image.save(&buffer, "JPEG");
        model->addImageData(data);
    }
    QList<int> counts;
    bool created = false;
    // Records the running count after each upload. The values 1, 2, 3 show that each photo was
    // reported once, in order.
    model->uploadImageSuccessWithNumber = [&counts](int count) { counts.append(count); };
    // As the editor does, the review goes out once every photo is in.
    model->uploadImageSuccess = [sender = model.get()] { sender->startFetchingFromServer(); };
    model->onSuccess = [&created] { created = true; };
    // The comment id is taken from the pending item before any request is sent.
    model->setCommentIdFromProfileDict();
    model->setDescriptionScore("4");
    model->setAttitudeScore("5");
    model->setEnvironmentScore("4");
    model->setContent(QString::fromUtf8("颜色很正，做得很细致🌸"));
    // Only the uploads are started here. The review itself goes out from the uploadImageSuccess
    // callback.
    model->startUploadingImages();
    ASSERT_TRUE(driver::waitFor([&created] { return created; }, 10000));
    EXPECT_EQ(counts, QList<int>({1, 2, 3}));

    const QJsonArray reviews = service.service().state().reviews.ofProduct("1005");
    ASSERT_FALSE(reviews.isEmpty());
    // The first review of the product is taken to be the newest.
    const QJsonObject newest = reviews.first().toObject();
    EXPECT_EQ(newest.value("content").toString(), QString::fromUtf8("颜色很正，做得很细致🌸"));
    QSet<QString> urls;
    for (const QJsonValue& url : newest.value("pic_urls").toArray()) {
        urls.insert(url.toString());
        const QString bucket = QStringLiteral("/storage/quellary");
        const QString path = QUrl(url.toString()).path();
        EXPECT_TRUE(path.startsWith(bucket + "/comments/")) << path.toStdString();
        // Removing the bucket prefix leaves the storage key, "/comments/...", the same form that
        // fillStorageFrom uses.
        EXPECT_TRUE(service.service().state().storedFiles.contains(path.mid(bucket.size())));
    }
    // Three distinct URLs, one for each photo.
    EXPECT_EQ(urls.size(), 3);
}

// One address fills the storage with its accounts' avatars: the photos of a review written
// meanwhile are stored beside them, and kept until the review that shows them.
TEST_F(ReviewEditorEndToEnd, APublishKeepsItsPhotosWhileOneAddressFillsTheStorage) {
    constexpr qint64 kAvatarBytes = 8000000;
    const int avatars =
        fillStorageFrom({QStringLiteral("127.0.0.2")}, QList<qint64>(8, kAvatarBytes) << 2400000, true);
    // The storage refuses at least one of the nine from this single address.
    EXPECT_LT(avatars, 9) << "one address's avatars fill no more than its share";

    auto editor = openWrittenEditor("1005");
    for (quint32 photo = 0; photo < 3; ++photo) {
        // Three 600-pixel noise photos, each seeded by its index.
        pickPhoto(editor.get(), noisyPhoto(600, photo), QStringLiteral("photo%1.png").arg(photo));
    }
    ASSERT_TRUE(publishAndWaitForTheOutcome(editor.get()));
    // gtest builds the failure message only when the assertion fails, so the alert is dereferenced
    // only when it exists.
    ASSERT_EQ(driver::visibleAlert(), nullptr) << driver::visibleAlert()->message().toStdString();
    const QJsonArray reviews = service.service().state().reviews.ofProduct("1005");
    ASSERT_FALSE(reviews.isEmpty());
    const QJsonArray photosShown = reviews.first().toObject().value("pic_urls").toArray();
    // All three photos appear in the review and are still stored after the storage filled up.
    ASSERT_EQ(photosShown.size(), 3);
    const QString bucket = QStringLiteral("/storage/quellary");
    for (const QJsonValue& url : photosShown) {
        EXPECT_TRUE(
            service.service().state().storedFiles.contains(QUrl(url.toString()).path().mid(bucket.size())))
            << url.toString().toStdString();
    }
}

// Many addresses fill the storage with uploads nothing uses yet: the photos are refused as they
// are sent, the user is told so in the app's words, and no review goes out.
TEST_F(ReviewEditorEndToEnd, APublishIsToldAtUploadTimeThatTheFullStorageCannotKeepItsPhotos) {
    QStringList addresses;
    for (int address = 10; address < 20; ++address) {
        addresses.append(QStringLiteral("127.0.0.%1").arg(address));
    }
    // Ten addresses, each trying forty uploads of 64 bytes under one MiB of filler, none of them
    // referenced. The count of stored uploads is not needed here.
    fillStorageFrom(addresses, QList<qint64>(40, 1024 * 1024 - 64), false);

    auto editor = openWrittenEditor("1005");
    for (quint32 photo = 0; photo < 3; ++photo) {
        pickPhoto(editor.get(), noisyPhoto(300, photo), QStringLiteral("photo%1.png").arg(photo));
    }
    ASSERT_TRUE(publishAndWaitForTheOutcome(editor.get()));
    ASSERT_NE(driver::visibleAlert(), nullptr) << "the review went out";
    EXPECT_EQ(driver::visibleAlert()->message(), QStringLiteral("图片暂时无法保存，请稍后再试"));
    driver::saveScreenshot(window.get(), "review-photos-refused");
    // Dismissing the alert leaves the user in the editor with the photos, the enabled publish
    // button and the pending item all still in place.
    driver::tapAlertButton(QStringLiteral("确定"));
    EXPECT_EQ(navigation->topViewController(), editor.get());
    EXPECT_EQ(editor->appraiseDetailModel()->imageCount(), 3);
    EXPECT_TRUE(editor->rightBarButton()->isEnabled());
    EXPECT_FALSE(pendingItemOf("1005").isEmpty()) << "nothing was posted";
}

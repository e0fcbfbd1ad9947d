#include "goods/snatch_detail_appraise_model.h"
#include "goods/snatch_detail_appraise_view.h"
#include "goods/snatch_goods_detail_view_controller.h"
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

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr qint64 kDemoUserId = 10086;
constexpr auto kUnpaidHotPotOrder = "QL2026000101"; // the fixture's unpaid order of product 1001
constexpr auto kHotPotId = "1001";

// The demo user signed in, against the demo service.
class ReviewEditorEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.started()) << service.error().toStdString();
        service.pointSettingsHere();
        token = service.service().state().tokens.issue(kDemoUserId);
        APIModel store;
        store.generateUserInfo();
        store.saveUserInfoWithInfoDict({{"accessToken", token}, {"userIsLogin", true}});
        root = ui::ViewController::create<ui::ViewController>();
        navigation = ui::ViewController::create<ui::NavigationController>(root);
        window = driver::showWindow(navigation);
    }
    void TearDown() override {
        window.reset();
        navigation.reset();
        QFile::remove(UserInfoStore::path());
    }

    // The user's item awaiting the review of the product, as the service lists it.
    QVariantMap pendingItemOf(const QString& productId) {
        for (const QJsonObject& item : service.service().state().reviews.pendingOf(kDemoUserId)) {
            if (demo::idText(item.value("product_id")) == productId) {
                return item.toVariantMap();
            }
        }
        return {};
    }
    void pickPhoto(AppraiseDetailViewController* editor, Qt::GlobalColor color, const QString& name) {
        const int camera = editor->commentCollectionView()->numberOfItemsInSection(0) - 1;
        driver::tap(editor->commentCollectionView()->cellForItemAtIndexPath(
            ui::IndexPath::forItemInSection(camera, 0)));
        ASSERT_NE(editor->imagePicker(), nullptr);
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(color);
        const QString file = photos.filePath(name);
        ASSERT_TRUE(image.save(file));
        ASSERT_TRUE(driver::chooseInPhotoLibrary(window.get(), file));
    }

    demo::testing::RunningDemoService service;
    QString token;
    ui::ViewControllerPtr root;
    std::shared_ptr<ui::NavigationController> navigation;
    std::unique_ptr<ui::Window> window;
    QTemporaryDir photos;
};

} // namespace

TEST_F(ReviewEditorEndToEnd, APaidOrdersProductIsReviewedWithTwoPhotosAndShowsOnItsPage) {
    EXPECT_TRUE(pendingItemOf(kHotPotId).isEmpty());
    APIModel payment;
    payment.APIPayOrder();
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
    pickPhoto(editor.get(), Qt::darkRed, "hotpot.png");
    pickPhoto(editor.get(), Qt::darkYellow, "table.jpg");
    driver::tap(editor->rightBarButton());
    ASSERT_TRUE(driver::waitFor([this] { return navigation->topViewController() == root.get(); }, 10000));
    EXPECT_TRUE(pendingItemOf(kHotPotId).isEmpty());

    auto page = ui::ViewController::create<SnatchGoodsDetailViewController>();
    page->setProductId(kHotPotId);
    navigation->pushViewController(page, false);
    SnatchDetailAppraiseModel* reviews = page->appraiseView()->appraiseModel();
    ASSERT_TRUE(driver::waitFor([&] { return reviews->count() > 0; }));
    driver::settle();
    EXPECT_EQ(reviews->getContentAtIndex(0), text);
    EXPECT_EQ(reviews->getScoreAtIndex(0), 5);
    const QList<QUrl> pictures = reviews->getImageArrayAtIndex(0);
    ASSERT_EQ(pictures.size(), 2);
    for (const QUrl& picture : pictures) {
        EXPECT_TRUE(picture.path().startsWith("/storage/quellary/comments/"))
            << picture.toString().toStdString();
        EXPECT_TRUE(picture.path().endsWith(".jpg"));
    }
    EXPECT_NE(pictures.at(0), pictures.at(1));
    EXPECT_TRUE(driver::visibleTexts(page->view()).contains(text));
    driver::saveScreenshot(page->appraiseView(), "review-on-goods-detail");
}

// The model alone against the demo service: three photos stored side by side, one review with all
// three paths.
TEST_F(ReviewEditorEndToEnd, TheModelStoresThreePhotosAndCreatesTheReviewWithTheirPaths) {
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
        image.save(&buffer, "JPEG");
        model->addImageData(data);
    }
    QList<int> counts;
    bool created = false;
    model->uploadImageSuccessWithNumber = [&counts](int count) { counts.append(count); };
    // As the editor does, the review goes out once every photo is in.
    model->uploadImageSuccess = [sender = model.get()] { sender->startFetchingFromServer(); };
    model->onSuccess = [&created] { created = true; };
    model->setCommentIdFromProfileDict();
    model->setDescriptionScore("4");
    model->setAttitudeScore("5");
    model->setEnvironmentScore("4");
    model->setContent(QString::fromUtf8("颜色很正，做得很细致🌸"));
    model->startUploadingImages();
    ASSERT_TRUE(driver::waitFor([&created] { return created; }, 10000));
    EXPECT_EQ(counts, QList<int>({1, 2, 3}));

    const QJsonArray reviews = service.service().state().reviews.ofProduct("1005");
    ASSERT_FALSE(reviews.isEmpty());
    const QJsonObject newest = reviews.first().toObject();
    EXPECT_EQ(newest.value("content").toString(), QString::fromUtf8("颜色很正，做得很细致🌸"));
    QSet<QString> urls;
    for (const QJsonValue& url : newest.value("pic_urls").toArray()) {
        urls.insert(url.toString());
        const QString bucket = QStringLiteral("/storage/quellary");
        const QString path = QUrl(url.toString()).path();
        EXPECT_TRUE(path.startsWith(bucket + "/comments/")) << path.toStdString();
        EXPECT_TRUE(service.service().state().storedFiles.contains(path.mid(bucket.size())));
    }
    EXPECT_EQ(urls.size(), 3);
}

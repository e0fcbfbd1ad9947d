/*
 * Drives the merchant page, BusinessDetailViewController, against replies set on _server. It
 * checks which merchant id is sent, how the merchant's fields are trimmed and shown, the gift
 * table, the job-offer block, failures, the phone button through kits::UrlOpener, and the QR
 * business card and its saving. The page asks for job offers only after a successful merchant
 * reply. Most tests therefore wait for the single job row before ending, so that request finishes
 * while the page still exists.
 */
#include "goods/snatch_goods_detail_view_controller.h"
#include "merchants/business_card_view_controller.h"
#include "merchants/business_detail_view_controller.h"
#include "merchants/business_detail_views.h"
#include "merchants/business_recruit_detail_view_controller.h"
#include "merchants/business_recruit_view.h"
#include "platform/kits/photo_album/photo_album.h"
#include "platform/kits/qr/qr_code_decoder.h"
#include "platform/kits/url_opener/url_opener.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/lists/scroll_view.h"
#include "tests/merchants/merchants_fixture.h"
#include "widgets/delete_line_label.h"
#include "widgets/orange_button_view.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr auto kBusinessPath = "/custom/v1/user/getBusinessDetail";

// Builds a successful merchant reply whose name and address carry surrounding spaces, tabs and
// newlines, so tests can check trimming. products goes in raw as the JSON array of gifts.
QByteArray businessReply(const QString& products) {
    return QStringLiteral(R"({"status":10000,"msg":"状态正常","business":{"buid":12,
        "shop_name":"\n  蜀香阁火锅 \t","address":" 南京市中山路18号 ","full_desc":"正宗牛油火锅\n",
        "tel":"025-8456 1234","avatar":"http://127.0.0.1:1/avatar.png","index_pic_url":""},
        "product_list":%1})")
        .arg(products)
        .toUtf8();
}

// One gift entry. rushTime is in seconds since the epoch, and the page compares it with the
// current time to choose the gift's button title.
QString gift(int id, qint64 rushTime) {
    return QStringLiteral(R"({"product_id":%1,"name":"礼物%1","price":9.9,"old_price":19.9,"rush_time":%2,
        "index_pic_url":""})")
        .arg(id)
        .arg(rushTime);
}

class MerchantPage : public MerchantScreenTest {
protected:
    // A non-empty business map is set before the id. TheDictionarysIdWinsOverTheOneHandedOver
    // shows that its buid is the one that gets sent. An empty map leaves the screen with the
    // handed-over buid alone.
    std::shared_ptr<BusinessDetailViewController> open(const QVariantMap& business, const QString& buid) {
        auto screen = ui::ViewController::create<BusinessDetailViewController>();
        if (!business.isEmpty()) {
            screen->setBusinessInfoDict(business);
        }
        screen->setBuidString(buid);
        show(screen);
        return screen;
    }
    // Opens the page and waits for the merchant and then its job offers.
    std::shared_ptr<BusinessDetailViewController> openLoaded(const QString& buid) {
        auto screen = open({}, buid);
        waitForJobOffers(*screen);
        return screen;
    }
    // The job block shows a failure of its own in an alert, also after the page is gone: its one
    // request is let in before a test ends.
    static void waitForJobOffers(BusinessDetailViewController& screen) {
        EXPECT_TRUE(driver::waitFor(
            [&] { return screen.recruitView()->tableView()->numberOfRowsInSection(0) == 1; }));
        driver::settle();
    }
};

TEST_F(MerchantPage, TheDictionarysIdWinsOverTheOneHandedOver) {
    _server.setJsonReply(kBusinessPath, businessReply("[]"));
    // The map's buid 12 and the handed-over "77" conflict; the request must carry 12.
    auto screen = open({{"buid", 12}, {"shop_name", "x"}}, "77");
    waitForJobOffers(*screen);
    ASSERT_EQ(_server.requestsTo(kBusinessPath).size(), 1);
    EXPECT_EQ(_server.requestsTo(kBusinessPath).front().formFields.value("buid"), "12");
}

TEST_F(MerchantPage, ShowsTheMerchantTrimmedAndItsGiftsByStartTime) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QDateTime later = QDateTime::currentDateTime().addDays(3);
    // Gift 1024 starts three days ahead and 1025 started a minute ago. Row 0 then shows 1024's
    // release date and row 1 shows the ongoing sale.
    _server.setJsonReply(kBusinessPath, businessReply(QStringLiteral("[%1,%2]").arg(
                                            gift(1024, later.toSecsSinceEpoch()), gift(1025, now - 60))));
    auto screen = openLoaded("12");

    EXPECT_EQ(screen->title(), "商家详情");
    EXPECT_EQ(screen->titleAddressView()->titleLabel()->text(), "蜀香阁火锅");
    EXPECT_EQ(screen->titleAddressView()->addressLabel()->text(), "南京市中山路18号");
    EXPECT_EQ(screen->titleAddressView()->identificationLabel()->text(), "已认证商家");
    EXPECT_EQ(screen->profileBarView()->contentLabel()->text(), "营业时间：9:00-18:00");
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
    // Two gift rows give a table 200 points high.
    EXPECT_EQ(screen->tableView()->frame().height(), 200.0);

    const auto buttonTitle = [&](int row) {
        auto* cell = qobject_cast<BusinessDetailGiftTableViewCell*>(
            screen->tableView()->cellForRowAtIndexPath({0, row}));
        return cell ? cell->timeOrangeView()->orangeButton()->titleForState(ui::ControlStateNormal)
                    : QString();
    };
    EXPECT_EQ(buttonTitle(0), later.toString("MM月dd号上线"));
    EXPECT_EQ(buttonTitle(1), "正在抢购");
    auto* first =
        qobject_cast<BusinessDetailGiftTableViewCell*>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    EXPECT_EQ(first->moneyLabel()->text(), "￥9.9元");
    EXPECT_EQ(first->oldMoneyLabel()->text(), "￥19.9元");
    EXPECT_TRUE(first->oldMoneyLabel()->isWithDeleteLine());
    ASSERT_TRUE(
        driver::waitFor([&] { return screen->recruitView()->tableView()->numberOfRowsInSection(0) == 1; }));
    driver::settle();
    const auto jobRequests = _server.requestsTo("/custom/v1/job/getJobListByBuid");
    ASSERT_EQ(jobRequests.size(), 1);
    EXPECT_EQ(jobRequests.front().formFields.value("buid"), "12");
    // With a single job offer no "更多" link is shown.
    EXPECT_FALSE(driver::visibleTexts(screen->recruitView()).contains("更多"));
    driver::saveScreenshot(_window.get(), "merchant-page");

    ASSERT_TRUE(driver::tap(screen->recruitView()->tableView()->cellForRowAtIndexPath({0, 0})));
    auto* job = waitForTop<BusinessRecruitDetailViewController>();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->viewModel()->jobId(), "3001");
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; })); // the stub knows no job
    driver::tapAlertButton("确定");
    // Pops without animation, so the merchant page is on top again before its scroll view is
    // moved.
    _navigation->popViewController(false);
    driver::settle();

    // Scrolls the page's scroll view to its bottom so the gift row is on screen for the tap.
    screen->scrollView()->setContentOffset(
        {0, screen->scrollView()->contentSize().height() - screen->scrollView()->bounds().height()});
    driver::settle();
    ASSERT_TRUE(driver::tap(screen->tableView()->cellForRowAtIndexPath({0, 0})));
    auto* goods = waitForTop<SnatchGoodsDetailViewController>();
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->productId(), "1024");
    // Lets the goods page's own request complete before the test ends.
    waitForGoodsDetailReply();
}

TEST_F(MerchantPage, AnEmptyGiftListLeavesNoTable) {
    _server.setJsonReply(kBusinessPath, businessReply("[]"));
    // Before any reply the calculated height is 100, yet the loaded empty list collapses the table
    // to 0.
    EXPECT_EQ(ui::ViewController::create<BusinessDetailViewController>()->calculateTableViewHeight(), 100.0);
    auto screen = open({}, "12");
    waitForJobOffers(*screen);
    EXPECT_EQ(screen->tableView()->frame().height(), 0.0);
}

TEST_F(MerchantPage, AFailureShowsTheMessageAndKeepsTheFixedTexts) {
    // A status other than 10000 shows msg in an alert, and fixed section titles such as "商家赠品"
    // stay on screen.
    _server.setJsonReply(kBusinessPath, R"({"status":10004,"msg":"商家不存在"})");
    auto screen = open({}, "99");
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    EXPECT_EQ(driver::visibleAlert()->message(), "商家不存在");
    EXPECT_TRUE(driver::visibleTexts(screen->view()).contains("商家赠品"));
    driver::settle();
    EXPECT_EQ(_server.requests().size(), 1); // no job offers are asked for
}

TEST_F(MerchantPage, WithoutAnIdItSaysSoAndSendsNothing) {
    // No buid in the map and an empty string: the page alerts "未找到该商家" and makes no request at
    // all.
    open({{"shop_name", "x"}}, QString());
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    EXPECT_EQ(driver::visibleAlert()->message(), "未找到该商家");
    driver::settle();
    EXPECT_TRUE(_server.requests().isEmpty());
}

TEST_F(MerchantPage, ThePhoneButtonCallsTheMerchantsNumber) {
    QList<QUrl> opened;
    kits::UrlOpener::setHandler([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    _server.setJsonReply(kBusinessPath, businessReply("[]"));
    auto screen = openLoaded("12");
    driver::tap(screen->titleAddressView()->phoneButton());
    kits::UrlOpener::setHandler({});
    ASSERT_EQ(opened.size(), 1);
    // The reply's "025-8456 1234" reaches the handler as tel:025-84561234, with the space removed.
    EXPECT_EQ(opened.front().toString(), "tel:025-84561234");
}

TEST_F(MerchantPage, WhenThisComputerCannotCallThePhoneButtonSaysSo) {
    // A handler returning false makes the page explain that this computer cannot call, giving the
    // number without its space.
    kits::UrlOpener::setHandler([](const QUrl&) { return false; });
    _server.setJsonReply(kBusinessPath, businessReply("[]"));
    auto screen = openLoaded("12");
    driver::tap(screen->titleAddressView()->phoneButton());
    kits::UrlOpener::setHandler({});
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    EXPECT_EQ(driver::visibleAlert()->title(), "提示");
    EXPECT_EQ(driver::visibleAlert()->message(), "这台电脑无法拨打电话，请用手机拨打025-84561234");
}

TEST_F(MerchantPage, TheQRCardShowsTheTrimmedNameAndACodeThatLeadsToTheMerchant) {
    _server.setJsonReply(kBusinessPath, businessReply("[]"));
    auto screen = openLoaded("12");
    // The card's title is trimmed as on the page, and its code content is the scan URL with type=1
    // and the merchant's buid.
    screen->handleBusinessQRCode();
    auto* card = waitForTop<BusinessCardViewController>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->title(), "店铺名片");
    EXPECT_EQ(card->titleLabel()->text(), "蜀香阁火锅");
    EXPECT_EQ(card->photoImageUrlString(), "http://127.0.0.1:1/avatar.png");
    EXPECT_EQ(card->QRCodeContent(), "http://web.test:8081/activity/scan?type=1&content=12");
    const QImage code = card->QRCodeImageView()->image().toImage();
    EXPECT_EQ(code.size(), QSize(200, 200));
    // Decoding the 200 by 200 image must give back exactly QRCodeContent, so the drawn code and
    // the text agree.
    EXPECT_EQ(kits::QRCodeDecoder::textOfImage(code), card->QRCodeContent());
    driver::saveScreenshot(_window.get(), "merchant-qr-card");
}

TEST_F(MerchantPage, SavingTheCodeTwiceStoresItTwice) {
    // HOME points at an empty temporary folder and XDG_CONFIG_HOME is unset, so paths derived from
    // them start with no saved pictures. The old HOME is put back at the end.
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    auto card = ui::ViewController::create<BusinessCardViewController>();
    card->setBuidString("12");
    card->setTitleString("蜀香阁火锅");
    show(card);
    driver::settle();
    // Every save must report success and add a file, so two taps leave two PNG files rather than
    // one overwritten file.
    for (int save = 1; save <= 2; ++save) {
        ASSERT_TRUE(driver::tap(card->orangeButtonView()->orangeButton()));
        ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
        EXPECT_EQ(driver::visibleAlert()->message(), "保存成功");
        driver::tapAlertButton("确定");
    }
    const QFileInfoList saved = QDir(kits::PhotoAlbum::folder()).entryInfoList({"*.png"}, QDir::Files);
    ASSERT_EQ(saved.size(), 2);
    for (const QFileInfo& file : saved) {
        const QImage image(file.filePath());
        EXPECT_EQ(image.size(), QSize(200, 200));
        EXPECT_EQ(kits::QRCodeDecoder::textOfImage(image), card->QRCodeContent());
    }
    qputenv("HOME", oldHome);
}

} // namespace

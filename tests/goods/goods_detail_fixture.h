#pragma once

#include "goods/snatch_goods_detail_view_controller.h"
#include "platform/foundation/settings.h"
#include "platform/kits/url_opener/url_opener.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/navigation_controller.h"
#include "service/api_model.h"
#include "service/user_info_store.h"
#include "tests/support/driver/driver.h"
#include "tests/support/stub/stub_server.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>

// The goods detail pushed over a plain root screen, the service pointed at a stub server, no user
// signed in and the URL opener recording what it is asked to open.
class GoodsDetailTest : public ::testing::Test {
protected:
    static constexpr auto kApi = "/custom/v1";
    static constexpr auto kProductId = "1001";

    void SetUp() override {
        foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
        QFile::remove(UserInfoStore::path());
        kits::UrlOpener::setHandler([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
        reply("/comment/getBriefCommentByPid", R"({"status":10000,"msg":"ok","comment_list":[]})");
    }

    void TearDown() override {
        // The page holds itself until its product reply has come; let a last one in flight land
        // while its window is still up.
        if (page && page->isViewLoaded()) {
            (void)driver::waitFor(
                [this] { return ui::ProgressOverlay::overlaysForView(page->view()).isEmpty(); });
        }
        window.reset();
        navigation.reset();
        page.reset();
        kits::UrlOpener::setHandler({});
        QFile::remove(UserInfoStore::path());
        for (ui::AlertView* alert : ui::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
    }

    static QString path(const char* endpoint) { return QLatin1String(kApi) + QLatin1String(endpoint); }
    void reply(const char* endpoint, const QByteArray& json) { server.setJsonReply(path(endpoint), json); }
    void queue(const char* endpoint, const QByteArray& json) {
        server.queueReply(path(endpoint), teststub::StubReply::json(json));
    }

    // A product reply whose start lies `startOffset` seconds from now; `extra` replaces or adds keys.
    static QByteArray productReply(qint64 startOffset, const QJsonObject& extra = {}) {
        QJsonObject info = QJsonDocument::fromJson(R"({
            "product_id": 1001, "name": "双人麻辣火锅套餐", "sale_title": "午市晚市通用，含毛肚鸭肠",
            "price": 99, "old_price": 228.5, "remain_count": 13, "sale_count": 37,
            "attention": [{"title": "有效期", "content": "抢购成功后14天内到店使用"},
                          {"title": "使用规则", "content": "每人限抢一份，不与店内其他优惠同享"},
                          {"title": "预约", "content": "请提前一天电话预约"}],
            "pic_urls": [],
            "business": {"buid": 2001, "shop_name": "  蜀香阁火锅\n", "address": " 南京市玄武区中山路18号 ",
                         "tel": "025-8456 1234"},
            "job_info": {"id": 3001, "requirement": "招聘服务员 3名，包吃住"},
            "is_follow": false})")
                               .object();
        info.insert("rush_time", QDateTime::currentSecsSinceEpoch() + startOffset);
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            info.insert(it.key(), it.value());
        }
        return QJsonDocument(QJsonObject{{"status", 10000}, {"msg", "ok"}, {"product_info", info}}).toJson();
    }

    static void signIn(const QString& token = QStringLiteral("token-1")) {
        APIModel model;
        model.generateUserInfo();
        model.saveUserInfoWithInfoDict({{"accessToken", token}, {"userIsLogin", true}});
    }

    // Opens the page for the product over a root screen and waits for the product's reply.
    void open(const QByteArray& product) {
        show(product);
        ASSERT_TRUE(driver::waitFor([this] { return !page->productInfo().isEmpty(); }));
        driver::settle();
    }
    // Opens the page without waiting for anything.
    void show(const QByteArray& product) {
        reply("/product/getProductInfo", product);
        server.setReply(path("/product/getProductDetail/1001"),
                        {200, "<html><body><p>商品详情页</p></body></html>", "text/html; charset=utf-8"});
        root = ui::ViewController::create<ui::ViewController>();
        navigation = ui::ViewController::create<ui::NavigationController>(root);
        window = driver::showWindow(navigation);
        page = ui::ViewController::create<SnatchGoodsDetailViewController>();
        page->setProductId(QLatin1String(kProductId));
        navigation->pushViewController(page, false);
    }

    [[nodiscard]] ui::ViewController* topScreen() const { return navigation->topViewController(); }
    // The rows of the purchase notes, once the page has scrolled them into view.
    [[nodiscard]] QList<SnatchDetailAttentionCellView*> shownNotes() const {
        page->scrollView()->scrollRectToVisibleAnimated(page->attentionView()->frame(), false);
        driver::settle();
        return page->attentionView()->visibleCellViews();
    }
    // Where a note's row lies in the notes' block.
    [[nodiscard]] QRectF inNotes(const SnatchDetailAttentionCellView* note) const {
        return note->convertRectToView(note->bounds(), page->attentionView());
    }
    template <class Screen> [[nodiscard]] Screen* waitForScreen() {
        if (!driver::waitFor([this] { return dynamic_cast<Screen*>(topScreen()) != nullptr; })) {
            return nullptr;
        }
        driver::settle();
        return dynamic_cast<Screen*>(topScreen());
    }
    [[nodiscard]] QString takeAlertMessage() {
        if (!driver::waitFor([] { return driver::visibleAlert() != nullptr; })) {
            return QStringLiteral("<no alert>");
        }
        const QString message = driver::visibleAlert()->message();
        driver::tapAlertButton(QStringLiteral("确定"));
        return message;
    }
    [[nodiscard]] qsizetype requestsTo(const char* endpoint) const {
        return server.requestsTo(path(endpoint)).size();
    }

    teststub::StubServer server;
    QList<QUrl> opened;
    ui::ViewControllerPtr root;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<SnatchGoodsDetailViewController> page;
    std::unique_ptr<ui::Window> window;
};

#pragma once

#include "platform/foundation/settings.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/core/navigation_controller.h"
#include "tests/support/driver/driver.h"
#include "tests/support/stub/stub_server.h"

#include <gtest/gtest.h>

// A navigation stack in a window, the service pointed at a stub server.
class MerchantScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), _server.origin());
        // A merchant page asks for the merchant's job offers once its merchant has come.
        _server.setJsonReply(QStringLiteral("/custom/v1/job/getJobListByBuid"),
                             R"({"status":10000,"msg":"状态正常","job_list":[{"id":3001,"buid":12,
                                 "shop_name":"蜀香阁火锅","requirement":"负责前厅点单","updated_at":0}]})");
        foundation::Settings::shared().setValue(QStringLiteral("service/web_host"),
                                                QStringLiteral("http://web.test:8081"));
    }
    void TearDown() override {
        while (driver::visibleAlert()) {
            driver::tapAlertButton(driver::visibleAlert()->buttonTitleAtIndex(0));
        }
        _window.reset();
        _navigation.reset();
    }

    template <class Screen> void show(const std::shared_ptr<Screen>& screen) {
        _navigation = ui::ViewController::create<ui::NavigationController>(screen);
        _window = driver::showWindow(_navigation);
    }
    [[nodiscard]] ui::ViewController* top() const {
        return driver::navigationStack(_navigation.get()).back();
    }
    [[nodiscard]] size_t depth() const { return driver::navigationStack(_navigation.get()).size(); }
    // Waits for the pushed screen on top and lets it settle.
    template <class Screen> Screen* waitForTop() {
        EXPECT_TRUE(driver::waitFor([this] { return dynamic_cast<Screen*>(top()) != nullptr; }));
        driver::settle();
        return dynamic_cast<Screen*>(top());
    }

    // The goods detail holds itself until its product reply has come (a refusal from the stub, shown
    // in an alert); waiting for it keeps that reply from arriving after the window is gone.
    static void waitForGoodsDetailReply() {
        EXPECT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    }

    teststub::StubServer _server;
    std::shared_ptr<ui::NavigationController> _navigation;
    std::unique_ptr<ui::Window> _window;
};

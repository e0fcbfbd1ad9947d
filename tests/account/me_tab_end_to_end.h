#pragma once

#include "account/my_account_view_controller.h"
#include "account/new_login_view_controller.h"
#include "orders/me_info_views.h"
#include "orders/me_view_controller.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "tests/account/account_fixture.h"
#include "tests/support/demo/running_demo_service.h"
#include "widgets/input_text_field.h"
#include "widgets/round_corner_button.h"

// The Me tab against the demo service started in-process, its header's buttons wired as the app
// wires them.
class DemoMeTabTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        ASSERT_TRUE(_service.started()) << _service.error().toStdString();
        _service.pointSettingsHere();
        _me = ui::ViewController::create<MeViewController>();
        _navigation = ui::ViewController::create<ui::NavigationController>(_me);
        _root = _me;
        _window = driver::showWindow(_navigation);
    }

    // Logs in through the Me tab's login button and comes back to the Me tab.
    [[nodiscard]] bool logInFromTheMeTab(const QString& phone, const QString& password) {
        driver::tap(_me->meInfoTempView()->infoButton());
        auto* login = waitForScreen<NewLoginViewController>();
        if (login == nullptr) {
            return false;
        }
        driver::typeText(login->mobileTextField(), phone);
        driver::typeText(login->passwordTextField(), password);
        driver::tap(login->loginButton());
        return waitForScreen<MeViewController>() != nullptr && driver::visibleAlert() == nullptr;
    }

    demo::testing::RunningDemoService _service;
    std::shared_ptr<MeViewController> _me;
};

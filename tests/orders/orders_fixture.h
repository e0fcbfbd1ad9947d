#pragma once

#include "orders/input_security_view.h"
#include "orders/pay_password_view.h"
#include "platform/ui/controls/button.h"
#include "tests/account/sign_in_fixture.h"

#include <QTest>

// The sign-in fixture's window and stub server, with a signed-in user in the store.
class OrdersTest : public SignInTest {
protected:
    static constexpr auto kToken = "token-1";

    void SetUp() override {
        SignInTest::SetUp();
        _store.generateUserInfo();
        _store.saveUserInfoWithInfoDict({{"accessToken", kToken}, {"userIsLogin", true}});
    }

    // Types six digits on the pad, lets the report arrive and taps "确定".
    static void enterPassword(PayPasswordView* pad, const QString& digits) {
        driver::typeText(pad->inputSecurityView()->inputTextField(), digits);
        QTest::qWait(InputSecurityView::kReportDelayMs + 150);
        driver::tap(pad->okButton());
        driver::settle();
    }
};

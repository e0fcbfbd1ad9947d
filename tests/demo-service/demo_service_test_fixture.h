#pragma once

#include "tests/demo-service/service_client.h"
#include "tests/support/demo/running_demo_service.h"

#include <gtest/gtest.h>

// A fresh demo service per test, so state from one test never leaks into another.
class DemoServiceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service.started()) << service.error().toStdString(); }

    ServiceClient::Response login(const QString& phone, const QString& password) {
        return api(client, QStringLiteral("/user/login"), {{"phone", phone}, {"password", password}});
    }
    QString demoToken() {
        return login(demo::testing::kDemoPhone, demo::testing::kDemoPassword)
            .json()
            .value(QStringLiteral("access_token"))
            .toString();
    }

    demo::testing::RunningDemoService service;
    ServiceClient client{service.origin()};
};

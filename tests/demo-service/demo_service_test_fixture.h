#pragma once

#include "platform/foundation/settings.h"
#include "tests/demo-service/service_client.h"
#include "tests/support/demo/running_demo_service.h"
#include "tests/support/demo/upload_signing.h"

#include <QDateTime>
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

    // Stores the file at the path through the form upload, signed as the app signs it.
    ServiceClient::Response uploadSigned(const QByteArray& file, const QString& path) {
        const auto upload =
            demo::testing::signUpload(file, path, QDateTime::currentSecsSinceEpoch() + 60,
                                      foundation::Settings::shared().string("storage/form_api_secret"));
        return client.postMultipart("/storage/quellary", {{"policy", upload.policy, {}},
                                                          {"signature", upload.signature, {}},
                                                          {"file", file, path.section('/', -1)}});
    }

    demo::testing::RunningDemoService service;
    ServiceClient client{service.origin()};
};

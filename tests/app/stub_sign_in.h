#pragma once

#include "platform/foundation/settings.h"
#include "service/api_model.h"
#include "service/user_info_store.h"

#include <QFile>
#include <QString>
#include <QVariantMap>

// For one test: the service and the storage host point at a stub server and a user is signed in;
// the hosts are put back and the user removed when it goes.
class StubSignIn {
public:
    explicit StubSignIn(const QString& origin,
                        const QVariantMap& user = {{"userIsLogin", true}, {"accessToken", "token-1"}}) {
        foundation::Settings& settings = foundation::Settings::shared();
        _apiHost = settings.string(QStringLiteral("service/api_host"));
        _storageHost = settings.string(QStringLiteral("storage/host"));
        settings.setValue(QStringLiteral("service/api_host"), origin);
        settings.setValue(QStringLiteral("storage/host"), QString(origin + QStringLiteral("/storage")));
        APIModel store;
        store.generateUserInfo();
        store.saveUserInfoWithInfoDict(user);
    }
    ~StubSignIn() {
        QFile::remove(UserInfoStore::path());
        foundation::Settings& settings = foundation::Settings::shared();
        settings.setValue(QStringLiteral("service/api_host"), _apiHost);
        settings.setValue(QStringLiteral("storage/host"), _storageHost);
    }
    StubSignIn(const StubSignIn&) = delete;
    StubSignIn& operator=(const StubSignIn&) = delete;

private:
    QString _apiHost;
    QString _storageHost;
};

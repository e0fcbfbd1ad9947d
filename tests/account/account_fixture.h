#pragma once

#include "platform/ui/core/navigation_controller.h"
#include "tests/account/sign_in_fixture.h"
#include "tests/support/driver/photo_library.h"

#include <QImage>
#include <QTemporaryDir>

// The account screens over a plain root screen, against the stub server, with a signed-in user in
// the store (or none, or a signed-out one, as a test needs).
class AccountTest : public SignInTest {
protected:
    static constexpr auto kToken = "tok-account";
    static constexpr auto kPhone = "13800138000";
    static constexpr auto kPassword = "old-secret";
    static constexpr auto kAvatar = "http://cdn.example/storage/quellary/uavatar/old.png";

    void SetUp() override {
        SignInTest::SetUp();
        foundation::Settings::shared().setValue(QStringLiteral("storage/host"),
                                                QString(_server.origin() + QStringLiteral("/storage")));
    }

    void TearDown() override {
        SignInTest::TearDown();
        foundation::Settings::shared().setValue(QStringLiteral("storage/host"), _storageHost);
    }

    // A store as a successful login leaves it, with `overrides` merged over it.
    void signIn(const QVariantMap& overrides = {}) {
        _store.generateUserInfo();
        QVariantMap info{
            {"userId", "42"},
            {"userNickName", "小橙"},
            {"userPhoneNumber", "13900000000"},
            {"avatar", kAvatar},
            {"ulevel", 3},
            {"balance", "123.45"},
            {"accessToken", kToken},
            {"userLastLoginIP", "10.0.0.8"},
            {"userLastLoginTime", 1700000000},
            {"userIsLogin", true},
            {"phone", kPhone},
            {"password", kPassword},
        };
        for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
            info.insert(it.key(), it.value());
        }
        _store.saveUserInfoWithInfoDict(info);
    }

    [[nodiscard]] QVariantMap stored() const { return _store.loadUserInfo().value_or(QVariantMap{}); }

    // Waits until `screen` has left the top of the stack.
    [[nodiscard]] bool waitForPop(const ui::ViewController* screen) {
        return driver::waitFor([this, screen] { return topScreen() != screen; });
    }

    // A picture file of one colour, for the photo library.
    [[nodiscard]] QString photoFile(const QColor& colour, const QSize& size = {400, 300}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = _photos.filePath(QStringLiteral("photo-%1.png").arg(++_photoCount));
        image.save(path, "PNG");
        return path;
    }

    // Chooses `path` in the photo library, as the user would.
    [[nodiscard]] bool chooseInPhotoLibrary(const QString& path) {
        return driver::chooseInPhotoLibrary(_window.get(), path);
    }

    QTemporaryDir _photos;
    int _photoCount = 0;
    QString _storageHost = foundation::Settings::shared().string(QStringLiteral("storage/host"));
};

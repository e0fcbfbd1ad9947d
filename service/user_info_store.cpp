#include "service/user_info_store.h"

#include "platform/foundation/data_folder.h"
#include "platform/foundation/property_list.h"
#include "platform/foundation/values.h"
#include "platform/kits/secret/secret_store.h"

namespace {

constexpr double kCentsPerYuan = 100;

QString passwordKey() {
    return QLatin1String(UserInfoStore::kPasswordKey);
}

} // namespace

QString UserInfoStore::path() {
    return foundation::DataFolder::documentsFile(QLatin1String(kFileName));
}

void UserInfoStore::generate() {
    // Reading moves an unreadable store aside, so that a fresh one replaces it.
    if (foundation::PropertyList::readDictionary(path())) {
        return;
    }
    const QVariantMap created{
        {QStringLiteral("userId"), QString()},
        {QStringLiteral("userNickName"), QString()},
        {QStringLiteral("userPhoneNumber"), QString()},
        {QStringLiteral("userLevel"), QString()},
        {QStringLiteral("userAccountRemains"), QString()},
        {QStringLiteral("userIsLogin"), false},
        {QStringLiteral("userLastLoginIP"), QString()},
        {QStringLiteral("userLastLoginTime"), QString()},
    };
    if (foundation::PropertyList::writeDictionary(path(), created)) {
        // A new store must not inherit a password left behind by an earlier one.
        kits::SecretStore::shared().removeSecret(passwordKey());
    }
}

std::optional<QVariantMap> UserInfoStore::load() {
    std::optional<QVariantMap> info = foundation::PropertyList::readDictionary(path());
    if (!info) {
        return std::nullopt;
    }
    if (const std::optional<QString> password = kits::SecretStore::shared().readSecret(passwordKey())) {
        info->insert(passwordKey(), *password);
    }
    return info;
}

bool UserInfoStore::merge(const QVariantMap& info) {
    std::optional<QVariantMap> stored = foundation::PropertyList::readDictionary(path());
    if (!stored) {
        return false;
    }
    for (auto it = info.cbegin(); it != info.cend(); ++it) {
        stored->insert(it.key(), it.value());
    }
    // Only an empty password may stay in the file (the signed-out state); a real one moves to
    // the secret store, also one left in the file by an older writer.
    const bool passwordGiven = info.contains(passwordKey());
    const QString password = foundation::textOf(stored->value(passwordKey()));
    if (!password.isEmpty()) {
        stored->remove(passwordKey());
    }
    if (!foundation::PropertyList::writeDictionary(path(), *stored)) {
        return false;
    }
    if (!password.isEmpty()) {
        kits::SecretStore::shared().setSecret(passwordKey(), password);
    } else if (passwordGiven) {
        kits::SecretStore::shared().removeSecret(passwordKey());
    }
    return true;
}

QString UserInfoStore::balanceOfCents(const QVariant& cents) {
    return foundation::textOf(foundation::doubleValue(cents) / kCentsPerYuan);
}

#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// The signed-in user's state and profile: the flat property-list dictionary "UserInfo.plist" in
// Documents. Nothing caches it; every read goes to the file. The login password never goes into
// the file: it is kept in the secret store under "password" and read back into the dictionary,
// so callers see the key as before.
class UserInfoStore {
public:
    static constexpr auto kFileName = "UserInfo.plist";
    static constexpr auto kPasswordKey = "password";

    [[nodiscard]] static QString path();
    // Writes a new store with the eight keys of a signed-out user; does nothing when a readable
    // one exists (an unreadable one is moved aside and replaced).
    static void generate();
    // The stored dictionary; nothing when the file is missing or cannot be read as a dictionary.
    [[nodiscard]] static std::optional<QVariantMap> load();
    // Sets each given key over the stored dictionary and writes it back atomically; answers
    // whether it was written. Does nothing when the file is missing or unreadable, and leaves the
    // file as it was when the result cannot be written (a null inside, a folder that refuses).
    static bool merge(const QVariantMap& info);
    // The balance as the store keeps it: yuan as the text of a number, from the service's cents
    // (12345 -> "123.45", 100 -> "1"); what is not a number is 0 cents.
    [[nodiscard]] static QString balanceOfCents(const QVariant& cents);
};

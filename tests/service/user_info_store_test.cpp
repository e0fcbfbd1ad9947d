/*
 * Tests how APIModel keeps the user's information. It lives in a property-list file at
 * userInfoPath, read by loadUserInfo, created by generateUserInfo and merged by
 * saveUserInfoWithInfoDict, while the password goes to the shared secret store instead. Each test
 * starts with neither the file nor a stored password. Results are checked both through
 * loadUserInfo and against the file's raw bytes or an independent XML reading. The cases cover a
 * fresh install, merging, logout, a password left in the file, unreadable and unwritable stores,
 * and files from another writer.
 */
#include "platform/kits/secret/secret_store.h"
#include "service/api_model.h"

#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// A missing or unopenable file reads as empty bytes, so comparisons against expected content fail.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE only returns from this helper, so the calling test goes on after a failed open.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// An independent reading of a flat XML property-list dictionary: key -> "tag:text".
std::optional<QMap<QString, QString>> readFlatXmlPlist(const QByteArray& bytes) {
    QXmlStreamReader xml(bytes);
    QMap<QString, QString> entries;
    QStringList path;
    QString key;
    // path holds the open elements, plist then dict. At depth two each element is a key or a
    // value, read whole by readElementText so that its end tag never reaches the else branch.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            // The root must be a plist with version 1.0; anything else gives nullopt.
            if (path.isEmpty() && (name != u"plist" || xml.attributes().value(QStringLiteral("version")) !=
                                                           QStringLiteral("1.0"))) {
                return std::nullopt;
            }
            // A value is stored under the last key seen. An empty element such as <false/> gives
            // "false:" because its text is empty.
            if (path.size() == 2) {
                const QString tag = name;
                const QString text = xml.readElementText();
                if (tag == u"key") {
                    key = text;
                } else {
                    entries.insert(key, tag + u':' + text);
                }
                continue;
            }
            path.append(name);
        } else if (xml.isEndElement()) {
            path.removeLast();
        }
    }
    // A malformed document also reaches atEnd, but with an error, and then yields nullopt instead
    // of partial entries.
    if (xml.hasError()) {
        return std::nullopt;
    }
    return entries;
}

class UserInfoStoreTest : public ::testing::Test {
protected:
    // Both the file and the stored password are removed, so no test sees what another left behind.
    void SetUp() override {
        QFile::remove(_model.userInfoPath());
        kits::SecretStore::shared().removeSecret(QStringLiteral("password"));
    }

    // A store of ten keys, as a signed-in user leaves it.
    void createSignedInStore() {
        // generateUserInfo writes eight keys and the merge adds accessToken and avatar, giving the
        // ten keys later tests count on.
        _model.generateUserInfo();
        _model.saveUserInfoWithInfoDict(
            {{"accessToken", "old-token"}, {"avatar", "http://img/uavatar/1.png"}});
    }

    APIModel _model;
};

// Without a file, a merge creates none; only generateUserInfo starts a store.
TEST_F(UserInfoStoreTest, FreshInstallationReadsNothingAndMergesNothing) {
    EXPECT_FALSE(_model.loadUserInfo().has_value());
    _model.saveUserInfoWithInfoDict({{"accessToken", "t"}, {"userIsLogin", true}});
    EXPECT_FALSE(QFile::exists(_model.userInfoPath()));
    EXPECT_FALSE(_model.loadUserInfo().has_value());
}

// The first call writes the eight signed-out defaults. A later call leaves an existing file byte
// for byte as it is, even one already signed in.
TEST_F(UserInfoStoreTest, GenerateWritesTheSignedOutDefaultsOnce) {
    _model.generateUserInfo();
    const QVariantMap created{{"userId", ""},          {"userNickName", ""},       {"userPhoneNumber", ""},
                              {"userLevel", ""},       {"userAccountRemains", ""}, {"userIsLogin", false},
                              {"userLastLoginIP", ""}, {"userLastLoginTime", ""}};
    EXPECT_EQ(_model.loadUserInfo(), created);

    _model.saveUserInfoWithInfoDict({{"userIsLogin", true}, {"accessToken", "t"}});
    const QByteArray before = fileBytes(_model.userInfoPath());
    _model.generateUserInfo();
    EXPECT_EQ(fileBytes(_model.userInfoPath()), before);
}

// Only accessToken changes; the other nine keys keep their values.
TEST_F(UserInfoStoreTest, MergeReplacesOnlyTheGivenKeys) {
    createSignedInStore();
    const QVariantMap before = *_model.loadUserInfo();
    ASSERT_EQ(before.size(), 10);
    _model.saveUserInfoWithInfoDict({{"accessToken", "new-token"}});
    QVariantMap expected = before;
    expected.insert("accessToken", "new-token");
    EXPECT_EQ(_model.loadUserInfo(), expected);
}

// Logout writes empty values instead of removing keys, so the file still loads, now with
// userIsLogin false and an empty token and password.
TEST_F(UserInfoStoreTest, LogoutKeepsTheFileSignedOut) {
    createSignedInStore();
    _model.saveUserInfoWithInfoDict({{"userId", ""},
                                     {"userNickName", ""},
                                     {"avatar", ""},
                                     {"ulevel", ""},
                                     {"balance", ""},
                                     {"accessToken", ""},
                                     {"userLastLoginIP", ""},
                                     {"userLastLoginTime", ""},
                                     {"phone", ""},
                                     {"password", ""},
                                     {"userIsLogin", false}});
    const auto info = _model.loadUserInfo();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->value("userIsLogin"), false);
    EXPECT_EQ(info->value("accessToken"), QString());
    EXPECT_EQ(info->value("password"), QString());
}

// The password never appears in the file's bytes, yet loadUserInfo returns it, non-ASCII text
// included. Merging an empty password deletes the secret instead of storing an empty one.
TEST_F(UserInfoStoreTest, PasswordLivesInTheSecretStoreNotInTheFile) {
    createSignedInStore();
    _model.saveUserInfoWithInfoDict({{"phone", "13800000000"}, {"password", "s3cret+密码"}});
    EXPECT_FALSE(fileBytes(_model.userInfoPath()).contains("s3cret"));
    EXPECT_EQ(_model.loadUserInfo()->value("password"), QStringLiteral("s3cret+密码"));
    EXPECT_EQ(_model.loadUserInfo()->value("phone"), QStringLiteral("13800000000"));

    _model.saveUserInfoWithInfoDict({{"password", "changed"}});
    EXPECT_EQ(_model.loadUserInfo()->value("password"), QStringLiteral("changed"));

    _model.saveUserInfoWithInfoDict({{"password", ""}});
    EXPECT_EQ(_model.loadUserInfo()->value("password"), QString());
    EXPECT_FALSE(kits::SecretStore::shared().readSecret("password").has_value());
}

// A password written in plain text into the file still loads. The next merge drops it from the
// file, and afterwards it still loads from the secret store.
TEST_F(UserInfoStoreTest, AClearPasswordLeftByAnOlderWriterMovesOutOfTheFileOnTheNextMerge) {
    writeFile(_model.userInfoPath(), R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>phone</key><string>138</string><key>password</key><string>legacy</string></dict></plist>)");
    EXPECT_EQ(_model.loadUserInfo()->value("password"), QStringLiteral("legacy"));
    _model.saveUserInfoWithInfoDict({{"accessToken", "t"}});
    EXPECT_FALSE(fileBytes(_model.userInfoPath()).contains("legacy"));
    EXPECT_EQ(_model.loadUserInfo()->value("password"), QStringLiteral("legacy"));
}

TEST_F(UserInfoStoreTest, AnUnreadableStoreIsMovedAsideAndTheNextLoginWritesAFreshOne) {
    // A dict nested 30000 levels deep must count as unreadable like the other cases.
    const QByteArray deep = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>" +
                            QByteArray("<dict>").repeated(30000) + QByteArray("</dict>").repeated(30000) +
                            "</dict></plist>";
    // The cases are empty bytes, non-XML text, a truncated document, a root array instead of a
    // dict, and the deep nesting.
    const QByteArray cases[] = {"", "not a plist at all", "<plist version=\"1.0\"><dict><key>a</key>",
                                R"(<plist version="1.0"><array><string>x</string></array></plist>)", deep};
    const QString aside = _model.userInfoPath() + QStringLiteral(".corrupt");
    for (const QByteArray& corrupt : cases) {
        SCOPED_TRACE(corrupt.left(80).toStdString());
        writeFile(_model.userInfoPath(), corrupt);
        // Loading fails and the bad bytes are moved to the .corrupt file, leaving nothing at
        // userInfoPath, so the merge that follows writes nothing.
        EXPECT_FALSE(_model.loadUserInfo().has_value());
        EXPECT_EQ(fileBytes(aside), corrupt);
        _model.saveUserInfoWithInfoDict({{"accessToken", "t"}});
        EXPECT_FALSE(QFile::exists(_model.userInfoPath()));

        // As a login stores its reply, straight onto the unreadable file.
        writeFile(_model.userInfoPath(), corrupt);
        // generateUserInfo must replace the unreadable file; otherwise the login's merge would
        // have no store to update.
        _model.generateUserInfo();
        _model.saveUserInfoWithInfoDict({{"userIsLogin", true}, {"accessToken", "t"}});
        const auto info = _model.loadUserInfo();
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->value("userIsLogin"), true);
        EXPECT_EQ(info->value("accessToken"), QStringLiteral("t"));
        // Removed so that the next case starts from an empty path again.
        QFile::remove(_model.userInfoPath());
    }
}

// A null QVariant cannot be written as a property-list value, so the whole merge fails and the
// file keeps its former bytes, the token included.
TEST_F(UserInfoStoreTest, AnUnwritableMergeLeavesTheStoreAsItWas) {
    createSignedInStore();
    const QByteArray before = fileBytes(_model.userInfoPath());
    _model.saveUserInfoWithInfoDict({{"accessToken", "t"}, {"avatar", QVariant::fromValue(nullptr)}});
    EXPECT_EQ(fileBytes(_model.userInfoPath()), before);
}

TEST_F(UserInfoStoreTest, ReadsAStoreWrittenByAnotherPropertyListWriter) {
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(QUELLARY_SERVICE_FIXTURES "/UserInfo.plist"), _model.userInfoPath()));
    // Makes the copied fixture owner-writable, so it can be written and removed afterwards like a
    // store the app made.
    QFile::setPermissions(_model.userInfoPath(), QFile::ReadOwner | QFile::WriteOwner);
    const auto info = _model.loadUserInfo();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->value("userNickName"), QStringLiteral("小明"));
    EXPECT_EQ(info->value("userIsLogin"), true);
    // ulevel and userLastLoginTime come back as integers, not text, and the fixture holds 13 keys
    // in all.
    EXPECT_EQ(info->value("ulevel"), 3);
    EXPECT_EQ(info->value("userLastLoginTime"), 1418365200);
    EXPECT_EQ(info->value("accessToken"), QStringLiteral("tok-abc"));
    EXPECT_EQ(info->size(), 13);
}

TEST_F(UserInfoStoreTest, WritesValidXmlPropertyListText) {
    createSignedInStore();
    // The nickname's &, < and > must be escaped and still read back as written, and -5 checks that
    // a negative integer is written correctly.
    _model.saveUserInfoWithInfoDict(
        {{"userNickName", "小明 & <b>"}, {"ulevel", 3}, {"userLastLoginTime", -5}});
    const QByteArray bytes = fileBytes(_model.userInfoPath());
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // Checks the XML declaration and the standard property-list doctype that other readers expect.
    EXPECT_TRUE(bytes.contains("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\""));
    const auto entries = readFlatXmlPlist(bytes);
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(entries->value("userNickName"), QStringLiteral("string:小明 & <b>"));
    // A bool is written as an empty element, so the independent reader gives "false:".
    EXPECT_EQ(entries->value("userIsLogin"), QStringLiteral("false:"));
    EXPECT_EQ(entries->value("ulevel"), QStringLiteral("integer:3"));
    EXPECT_EQ(entries->value("userLastLoginTime"), QStringLiteral("integer:-5"));
    // Eleven entries: the ten from createSignedInStore plus ulevel.
    EXPECT_EQ(entries->size(), 11);
}

} // namespace

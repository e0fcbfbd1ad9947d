#include "platform/foundation/data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                QFileDevice::WriteUser | QFileDevice::ExeUser;

// Points the data folder at a place of the test's own for the test's time.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        _saved = qgetenv("QUELLARY_DATA_DIR");
        qputenv("QUELLARY_DATA_DIR", (_parent.path() + QStringLiteral("/made/by/app")).toUtf8());
    }
    void TearDown() override { qputenv("QUELLARY_DATA_DIR", _saved); }

    QTemporaryDir _parent;
    QByteArray _saved;
};

// Every folder the app makes is the user's alone, also the levels above the data folder that did
// not exist yet; a folder that was there keeps its permissions.
TEST_F(DataFolderTest, EveryFolderItMakesIsOwnerOnly) {
    QFile::setPermissions(_parent.path(), kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    const QString caches = foundation::DataFolder::ownerOnlyFolder(QStringLiteral("Caches/images"));
    const QString made[] = {QStringLiteral("made"),
                            QStringLiteral("made/by"),
                            QStringLiteral("made/by/app"),
                            QStringLiteral("made/by/app/Documents"),
                            QStringLiteral("made/by/app/Preferences"),
                            QStringLiteral("made/by/app/Caches"),
                            QStringLiteral("made/by/app/Caches/images")};
    EXPECT_EQ(caches, foundation::DataFolder::path() + QStringLiteral("/Caches/images"));
    EXPECT_EQ(foundation::DataFolder::documentsPath(), foundation::DataFolder::path() + "/Documents");
    EXPECT_EQ(foundation::DataFolder::preferencesPath(), foundation::DataFolder::path() + "/Preferences");
    for (const QString& folder : made) {
        const QFileInfo info(QDir(_parent.path()).filePath(folder));
        EXPECT_TRUE(info.isDir()) << folder.toStdString();
        EXPECT_EQ(info.permissions(), kOwnerOnly) << folder.toStdString();
    }
    EXPECT_EQ(QFileInfo(_parent.path()).permissions(),
              kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
}

} // namespace

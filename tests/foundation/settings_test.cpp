/*
 * Checks that the shared settings answer their bundled defaults, and that a file named after
 * --config overrides only the keys it sets while every other key keeps its default.
 */
#include "platform/foundation/settings.h"

#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

using foundation::Settings;

TEST(Settings, BundledDefaultsAndFileOverrideKeyByKey) {
    auto& settings = Settings::shared();
    EXPECT_EQ(settings.integer("screen/width"), 320);
    EXPECT_EQ(settings.integer("screen/height"), 568);
    EXPECT_FALSE(settings.string("service/api_host").isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath("other.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QTextStream(&file) << "[screen]\nheight=480\n";
    file.close();
    settings.loadFromArguments({"quellary", "--config", path});
    EXPECT_EQ(settings.integer("screen/height"), 480);
    EXPECT_EQ(settings.integer("screen/width"), 320);
    // The shared settings outlive this test, so the height goes back to the bundled 568 for the
    // tests that run after it.
    settings.setValue("screen/height", 568);
}

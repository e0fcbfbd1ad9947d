#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test binary runs on the offscreen platform with its own throw-away data and home folders
// (the photo library lists the home's Pictures), so no test reads or writes a real user's files.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtimeDir;
    QTemporaryDir dataDir;
    QTemporaryDir homeDir;
    qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
    qputenv("QUELLARY_DATA_DIR", dataDir.path().toUtf8());
    qputenv("HOME", homeDir.path().toUtf8());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

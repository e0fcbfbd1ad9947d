#pragma once

#include <QString>

namespace foundation {

// The app's sandbox: QUELLARY_DATA_DIR or the app-data folder, created owner-only, like every folder
// the app makes in it.
class DataFolder {
public:
    [[nodiscard]] static QString path();
    [[nodiscard]] static QString documentsPath();
    [[nodiscard]] static QString preferencesPath();
    // A folder below the data folder ("Caches/images"), made owner-only where missing.
    [[nodiscard]] static QString ownerOnlyFolder(const QString& relativePath);
    // Makes every folder below `folder` owner-only, for the folders a library lays out there.
    static void makeFoldersBelowOwnerOnly(const QString& folder);
    // Path of a file in Documents; `name` is a plain file name, never a path.
    [[nodiscard]] static QString documentsFile(const QString& name);
};

} // namespace foundation

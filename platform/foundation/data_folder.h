#pragma once

#include <QString>

namespace foundation {

// The app's sandbox: QUELLARY_DATA_DIR or the app-data folder, created owner-only.
class DataFolder {
public:
    [[nodiscard]] static QString path();
    [[nodiscard]] static QString documentsPath();
    [[nodiscard]] static QString preferencesPath();
    // Path of a file in Documents; `name` is a plain file name, never a path.
    [[nodiscard]] static QString documentsFile(const QString& name);
};

} // namespace foundation

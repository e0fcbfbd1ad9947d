#pragma once

#include <QString>
#include <QStringList>

namespace kits {

// What the album shows of a folder: its subfolders by name, then its pictures, newest first. Only
// regular files within the picture bound that are named like pictures count; hidden entries do not.
struct AlbumListing {
    QString folder;
    QStringList subfolders;
    QStringList pictures;

    // Blocks while the folder is read: call it off the main thread.
    [[nodiscard]] static AlbumListing ofFolder(const QString& folder);
};

} // namespace kits

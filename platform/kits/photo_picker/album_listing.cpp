/*
 * Lists one folder. Subfolders come first, sorted by name case-insensitively and in locale order.
 * Then come files, sorted by modification time with the newest first, each kept only when
 * PictureFile accepts it.
 */
#include "platform/kits/photo_picker/album_listing.h"

#include "platform/kits/photo_picker/picture_file.h"

#include <QDir>

namespace kits {

AlbumListing AlbumListing::ofFolder(const QString& folder) {
    AlbumListing listing{folder, {}, {}};
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                    QDir::Name | QDir::IgnoreCase | QDir::LocaleAware)) {
        listing.subfolders.append(entry.absoluteFilePath());
    }
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files, QDir::Time)) {
        if (PictureFile::looksLikePicture(entry)) {
            listing.pictures.append(entry.absoluteFilePath());
        }
    }
    return listing;
}

} // namespace kits

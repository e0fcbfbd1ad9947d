/*
 * Finds the app's data folder and the folders under it, creating each missing level owner-only
 * through ensureOwnerOnly. Every getter goes through path(), so each call reads the environment
 * again and resets the permissions of the folder it returns.
 */
#include "platform/foundation/data_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace foundation {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Makes each missing level of `path` owner-only as it is created (a plain mkpath would leave the
// levels above the last one open to all), and the last level owner-only also when it was there.
QString ensureOwnerOnly(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    // Starts past the first character so that a leading slash yields no empty level; each prefix
    // up to a slash is a level, so /a/b/c gives /a, then /a/b, and c is handled after the loop.
    for (qsizetype slash = clean.indexOf(QLatin1Char('/'), 1); slash != -1;
         slash = clean.indexOf(QLatin1Char('/'), slash + 1)) {
        const QString level = clean.left(slash);
        if (!QFileInfo::exists(level)) {
            QDir().mkdir(level, kOwnerOnly);
        }
    }
    if (!QFileInfo::exists(clean)) {
        QDir().mkdir(clean, kOwnerOnly);
    }
    // Applied to a folder that already existed too, so a looser folder is narrowed to owner-only.
    QFile::setPermissions(clean, kOwnerOnly);
    return clean;
}

} // namespace

QString DataFolder::path() {
    const QByteArray fromEnv = qgetenv("QUELLARY_DATA_DIR");
    const QString root = fromEnv.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                           : QString::fromLocal8Bit(fromEnv);
    return ensureOwnerOnly(QDir::cleanPath(root));
}

QString DataFolder::documentsPath() {
    return ensureOwnerOnly(path() + QStringLiteral("/Documents"));
}

QString DataFolder::preferencesPath() {
    return ensureOwnerOnly(path() + QStringLiteral("/Preferences"));
}

QString DataFolder::ownerOnlyFolder(const QString& relativePath) {
    return ensureOwnerOnly(path() + QLatin1Char('/') + relativePath);
}

void DataFolder::makeFoldersBelowOwnerOnly(const QString& folder) {
    for (QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile::setPermissions(it.next(), kOwnerOnly);
    }
}

QString DataFolder::documentsFile(const QString& name) {
    // fileName() drops any folders, so ../x and a/x both name x inside Documents.
    return documentsPath() + QLatin1Char('/') + QFileInfo(name).fileName();
}

} // namespace foundation

#include "platform/foundation/data_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace foundation {

namespace {

QString ensureOwnerOnly(const QString& path) {
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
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

QString DataFolder::documentsFile(const QString& name) {
    return documentsPath() + QLatin1Char('/') + QFileInfo(name).fileName();
}

} // namespace foundation

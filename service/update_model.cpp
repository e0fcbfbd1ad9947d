/*
 * Builds the version-check request. The constructor fixes the POST path, checkUpdate fills the
 * fields and sends, and the new_version map from the last reply is kept in a Documents file
 * through the BaseModel save and load calls.
 */
#include "service/update_model.h"

#include "platform/foundation/values.h"

UpdateModel::UpdateModel() {
    _subUrlString = QStringLiteral("/common/getAppUpdate");
    _httpMethodType = kPost;
}

QString UpdateModel::versionText(const QString& shortVersion, const QString& build) {
    return QStringLiteral("%1.%2").arg(shortVersion, build);
}

QString UpdateModel::currentVersion() {
    return versionText(QStringLiteral(QUELLARY_SHORT_VERSION), QStringLiteral(QUELLARY_BUILD_VERSION));
}

void UpdateModel::checkUpdate() {
    setParameters(
        {{QStringLiteral("os_type"), QStringLiteral("1")}, {QStringLiteral("os_version"), currentVersion()}});
    startFetchingFromServer();
}

void UpdateModel::saveNewVersionInfo() {
    const QVariant newVersion = objectForKey(QStringLiteral("new_version"));
    // A reply whose new_version is missing or is not a map leaves the file as it was.
    if (foundation::isMap(newVersion)) {
        saveWithFileNameInfoDict(QLatin1String(kNewVersionInfoFile), newVersion.toMap());
    }
}

std::optional<QVariantMap> UpdateModel::loadNewVersionInfo() {
    return loadWithFileName(QLatin1String(kNewVersionInfoFile));
}

#pragma once

#include "service/base_model.h"

// The version check: tells the service which version runs ("/common/getAppUpdate") and keeps a
// new-version record it answers with in the Documents file "NewVersionInfo".
class UpdateModel : public BaseModel {
public:
    static constexpr auto kNewVersionInfoFile = "NewVersionInfo";

    UpdateModel();

    // The app's version: the short version and the build joined with "." (2.1 and 7 give "2.1.7").
    [[nodiscard]] static QString currentVersion();
    [[nodiscard]] static QString versionText(const QString& shortVersion, const QString& build);

    // Sets the fields { os_type: "1", os_version: currentVersion() } and sends the check.
    void checkUpdate();
    // Merge-saves the last reply's `new_version` into "NewVersionInfo" when it is a map.
    void saveNewVersionInfo();
    [[nodiscard]] static std::optional<QVariantMap> loadNewVersionInfo();
};

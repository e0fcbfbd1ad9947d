/*
 * Collects configuration values from INI files into one in-memory hash, where each later merge
 * overwrites the keys it holds and leaves the rest. The shared instance merges the bundled
 * defaults, then the file named by QUELLARY_CONFIG; loadFromArguments and loadFile merge further
 * files on top, and setValue changes memory only.
 */
#include "platform/foundation/settings.h"

#include <QFile>
#include <QSettings>

namespace foundation {

Settings& Settings::shared() {
    static Settings settings;
    return settings;
}

Settings::Settings() {
    merge(QStringLiteral(":/config/quellary.ini"));
    const QByteArray fromEnv = qgetenv("QUELLARY_CONFIG");
    if (!fromEnv.isEmpty()) {
        merge(QString::fromLocal8Bit(fromEnv));
    }
}

void Settings::loadFromArguments(const QStringList& arguments) {
    // Only the first --config counts, and a --config that ends the list with no file after it is
    // ignored.
    const auto at = arguments.indexOf(QStringLiteral("--config"));
    if (at >= 0 && at + 1 < arguments.size()) {
        loadFile(arguments.at(at + 1));
    }
}

void Settings::loadFile(const QString& path) {
    merge(path);
}

void Settings::merge(const QString& iniPath) {
    // A missing file is skipped silently, so an unset or mistyped path leaves earlier values in
    // place.
    if (!QFile::exists(iniPath)) {
        return;
    }
    QSettings ini(iniPath, QSettings::IniFormat);
    for (const QString& key : ini.allKeys()) {
        _values.insert(key, ini.value(key));
    }
}

QString Settings::string(const QString& key) const {
    return _values.value(key).toString();
}

int Settings::integer(const QString& key, int fallback) const {
    bool ok = false;
    const int value = _values.value(key).toInt(&ok);
    return ok ? value : fallback;
}

double Settings::real(const QString& key, double fallback) const {
    bool ok = false;
    const double value = _values.value(key).toDouble(&ok);
    return ok ? value : fallback;
}

bool Settings::contains(const QString& key) const {
    return _values.contains(key);
}

void Settings::setValue(const QString& key, const QVariant& value) {
    _values.insert(key, value);
}

} // namespace foundation

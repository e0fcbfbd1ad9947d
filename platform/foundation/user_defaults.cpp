/*
 * Keeps two maps: stored values, read once from the property-list file at construction and written
 * back whole after each change, and registered defaults held in memory only. A lookup prefers the
 * stored value, so removing a key brings its registered default back.
 */
#include "platform/foundation/user_defaults.h"

#include "platform/foundation/data_folder.h"
#include "platform/foundation/log.h"
#include "platform/foundation/property_list.h"
#include "platform/foundation/values.h"

namespace foundation {

UserDefaults& UserDefaults::standardUserDefaults() {
    static UserDefaults defaults(DataFolder::preferencesPath() + QLatin1Char('/') + QLatin1String(kFileName));
    return defaults;
}

UserDefaults::UserDefaults(QString path)
    : _path(std::move(path))
    , _stored(PropertyList::readDictionary(_path).value_or(QVariantMap{})) {}

bool UserDefaults::boolForKey(const QString& key) const {
    if (_stored.contains(key)) {
        return boolValue(_stored.value(key));
    }
    return boolValue(_registered.value(key));
}

void UserDefaults::setBoolForKey(bool value, const QString& key) {
    _stored.insert(key, value);
    write();
}

void UserDefaults::removeObjectForKey(const QString& key) {
    // Writes only when the key was present, so removing an absent key leaves the file untouched.
    if (_stored.remove(key) > 0) {
        write();
    }
}

void UserDefaults::registerDefaults(const QVariantMap& defaults) {
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        _registered.insert(it.key(), it.value());
    }
}

bool UserDefaults::hasStoredValueForKey(const QString& key) const {
    return _stored.contains(key);
}

void UserDefaults::write() const {
    if (!PropertyList::writeDictionary(_path, _stored)) {
        log(QStringLiteral("could not write the user defaults"));
    }
}

} // namespace foundation

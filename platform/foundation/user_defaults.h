#pragma once

#include <QString>
#include <QVariantMap>

namespace foundation {

// Persistent boolean preferences keyed by text (Chinese titles included), kept as a property
// list in the data folder's Preferences/ folder. Every change is written to disk at once.
class UserDefaults {
public:
    static constexpr auto kFileName = "quellary.defaults.plist";

    // The defaults of this data folder.
    static UserDefaults& standardUserDefaults();
    // Defaults kept in the given file (tests, tools).
    explicit UserDefaults(QString path);

    // The stored value; otherwise the registered default; otherwise false.
    [[nodiscard]] bool boolForKey(const QString& key) const;
    void setBoolForKey(bool value, const QString& key);
    void removeObjectForKey(const QString& key);
    // Fallback values for this run only; they are never written to disk.
    void registerDefaults(const QVariantMap& defaults);
    [[nodiscard]] bool hasStoredValueForKey(const QString& key) const;

private:
    void write() const;

    QString _path;
    QVariantMap _stored;
    QVariantMap _registered;
};

} // namespace foundation

#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace foundation {

// The settings file: hosts, kit keys, screen size, launch hold. Keys are "group/key".
// Defaults come from the bundled ":/config/quellary.ini"; a file named by --config or
// QUELLARY_CONFIG overrides them key by key.
class Settings {
public:
    static Settings& shared();

    // Reads the command line for "--config FILE"; call once at start-up.
    void loadFromArguments(const QStringList& arguments);
    void loadFile(const QString& path);

    [[nodiscard]] QString string(const QString& key) const;
    [[nodiscard]] int integer(const QString& key, int fallback = 0) const;
    [[nodiscard]] double real(const QString& key, double fallback = 0) const;
    [[nodiscard]] bool contains(const QString& key) const;

    // Replaces one value for this run (tests, command-line switches).
    void setValue(const QString& key, const QVariant& value);

private:
    Settings();
    void merge(const QString& iniPath);

    QHash<QString, QVariant> _values;
};

} // namespace foundation

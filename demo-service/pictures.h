#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace demo {

// Draws the demo pictures as PNG: a motif per kind ("product", "banner", "merchant",
// "activity", "avatar") on a colour taken from the title, with the title written on it.
class Pictures {
public:
    [[nodiscard]] QByteArray png(const QString& kind, const QString& title);

private:
    QHash<QString, QByteArray> _cache;
};

} // namespace demo

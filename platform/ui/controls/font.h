#pragma once

#include <QFont>
#include <QString>

namespace ui {

// Fonts by size in points (one point is one device-independent pixel). Every face maps to an
// installed font that has Chinese glyphs, so no text renders as boxes.
class Font {
public:
    [[nodiscard]] static QFont systemFontOfSize(double size);
    [[nodiscard]] static QFont boldSystemFontOfSize(double size);
    // A named face ("STHeitiSC-Light", "AvenirNext-Regular"); unknown names get the system face.
    [[nodiscard]] static QFont fontWithNameSize(const QString& name, double size);
    // The size a font was made with, in points.
    [[nodiscard]] static double pointSize(const QFont& font);
};

} // namespace ui

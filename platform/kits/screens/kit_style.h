/*
 * Gathers the shared colours and font sizes of the kits' screens as inline constants and
 * functions, so the screens that include it draw from one set of values.
 */
#pragma once

#include "platform/ui/controls/font.h"

#include <QColor>
#include <QFont>

// Colours and fonts of the kits' own screens: the feedback form, the share sheet and the album.
namespace kits::style {

inline const QColor kScreenBackground = QColor::fromRgbF(0.93f, 0.93f, 0.93f);
inline const QColor kPanelBackground = Qt::white;
// Black at alpha 102 of 255, about 40% opacity, dims whatever lies behind a sheet.
inline const QColor kDimming = QColor(0, 0, 0, 102);
inline const QColor kText = QColor(51, 51, 51);
inline const QColor kSecondaryText = QColor(128, 128, 128);
inline const QColor kFieldBorder = QColor(204, 204, 204);
inline const QColor kAccent = QColor::fromRgbF(1.0f, 0.5f, 0.0f);
inline const QColor kAccentText = Qt::white;
// Black at alpha 178 of 255, about 70% opacity, sits behind the white text of a notice.
inline const QColor kTipBackground = QColor(0, 0, 0, 178);
inline const QColor kAlbumTile = QColor(235, 235, 235);
inline const QColor kAlbumFolder = QColor(110, 168, 230);

// Each call builds a fresh font from the system font at the given point size.
[[nodiscard]] inline QFont bodyFont() {
    return ui::Font::systemFontOfSize(14);
}
[[nodiscard]] inline QFont titleFont() {
    return ui::Font::systemFontOfSize(16);
}
[[nodiscard]] inline QFont buttonFont() {
    return ui::Font::systemFontOfSize(15);
}
[[nodiscard]] inline QFont captionFont() {
    return ui::Font::systemFontOfSize(11);
}

} // namespace kits::style

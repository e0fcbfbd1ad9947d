#include "platform/ui/controls/font.h"

#include <QHash>
#include <QStringList>

namespace ui {

namespace {

const QString kChineseFamily = QStringLiteral("WenQuanYi Micro Hei");
const QString kLatinFamily = QStringLiteral("DejaVu Sans");
// Colour emoji, scaled to the text's size. It comes after the text faces, so digits and marks it
// also covers keep their text glyphs, and before the desktop's own fallback, whose faces draw
// some emoji small and monochrome.
const QString kEmojiFamily = QStringLiteral("Noto Color Emoji");

struct Face {
    QString family;
    QFont::Weight weight;
};

// The named faces the screens ask for, mapped to installed ones of the same kind.
const QHash<QString, Face>& namedFaces() {
    static const QHash<QString, Face> faces{
        {QStringLiteral("STHeitiSC-Light"), {kChineseFamily, QFont::Normal}},
        {QStringLiteral("STHeitiSC-Medium"), {kChineseFamily, QFont::Bold}},
        {QStringLiteral("AvenirNext-Regular"), {kLatinFamily, QFont::Normal}},
    };
    return faces;
}

QFont makeFont(const QString& family, QFont::Weight weight, double size) {
    QFont font;
    // The Latin face first where asked for; the Chinese face always follows so that any
    // character the first face lacks still has a glyph, then the emoji face.
    font.setFamilies(family == kChineseFamily ? QStringList{kChineseFamily, kEmojiFamily}
                                              : QStringList{family, kChineseFamily, kEmojiFamily});
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

QFont Font::systemFontOfSize(double size) {
    return makeFont(kChineseFamily, QFont::Normal, size);
}

QFont Font::boldSystemFontOfSize(double size) {
    return makeFont(kChineseFamily, QFont::Bold, size);
}

QFont Font::fontWithNameSize(const QString& name, double size) {
    const auto face = namedFaces().constFind(name);
    if (face == namedFaces().constEnd()) {
        return systemFontOfSize(size);
    }
    return makeFont(face->family, face->weight, size);
}

double Font::pointSize(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
}

} // namespace ui

#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextLayout>
#include <optional>
#include <vector>

namespace ui {

// Text with attributes over ranges (font, foreground colour, single underline) and one paragraph
// style for the whole text. Ranges are in UTF-16 units; a later range wins where two overlap.
class AttributedString {
public:
    AttributedString() = default;
    explicit AttributedString(QString text);

    [[nodiscard]] const QString& string() const { return _text; }
    [[nodiscard]] int length() const { return int(_text.size()); }
    [[nodiscard]] bool isEmpty() const { return _text.isEmpty(); }

    void addFont(const QFont& font, int location, int length);
    void addForegroundColor(const QColor& color, int location, int length);
    void addUnderline(int location, int length);

    // Each line's natural height is multiplied by this (0 leaves it as it is).
    void setLineHeightMultiple(double multiple) { _lineHeightMultiple = multiple; }
    [[nodiscard]] double lineHeightMultiple() const { return _lineHeightMultiple; }
    // Extra points between two lines.
    void setLineSpacing(double spacing) { _lineSpacing = spacing; }
    [[nodiscard]] double lineSpacing() const { return _lineSpacing; }

    // The formats of [from, from + count), shifted to start at 0, over a base font.
    [[nodiscard]] QList<QTextLayout::FormatRange> formats(int from, int count) const;
    // The font in force at a position.
    [[nodiscard]] QFont fontAt(int position, const QFont& base) const;
    [[nodiscard]] bool operator==(const AttributedString& other) const;

private:
    struct Run {
        int location;
        int length;
        std::optional<QFont> font;
        std::optional<QColor> color;
        bool underline = false;

        [[nodiscard]] bool operator==(const Run& other) const = default;
    };
    void addRun(Run run);

    QString _text;
    std::vector<Run> _runs;
    double _lineHeightMultiple = 0;
    double _lineSpacing = 0;
};

} // namespace ui

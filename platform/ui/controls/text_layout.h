#pragma once

#include "platform/ui/controls/attributed_string.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <memory>
#include <vector>

class QPainter;
class QTextLayout;

namespace ui {

enum class TextAlignment { Left, Center, Right, Natural };

enum class LineBreakMode {
    WordWrapping,  // wrap at word boundaries; the last line is clipped
    CharWrapping,  // wrap at any character; the last line is clipped
    Clipping,      // wrap at word boundaries; the last line is clipped
    TruncatingTail // wrap at word boundaries; the last shown line ends with "…" when text is left over
};

struct TextStyle {
    QFont font;
    QColor color;
    TextAlignment alignment = TextAlignment::Natural;
    int numberOfLines = 1; // 0: as many as the text needs
    LineBreakMode lineBreakMode = LineBreakMode::TruncatingTail;
};

// Lays out attributed text into lines within a width, a line count and a height, the way a label
// shows it: paragraphs at line feeds, wrapping per the break mode, the tail truncated when asked.
class TextLayout {
public:
    // What any layout holds at most, so that a hostile text of megabytes costs no more than a
    // screenful: lines are no wider than this (an unlimited width wraps here too)...
    static constexpr qreal kWidestLine = 4096;
    // ...and, without a height limit, no taller in all than this; the rest is cut off.
    static constexpr qreal kTallestText = 16384;

    // width <= 0: lines break only at line feeds, each cut at kWidestLine, and the tail is not
    // truncated. maxHeight <= 0: only kTallestText limits the height.
    TextLayout(AttributedString text, TextStyle style, qreal width, qreal maxHeight = 0);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // The size of the lines shown, rounded up to whole points.
    [[nodiscard]] QSizeF size() const;
    [[nodiscard]] int lineCount() const { return int(_lines.size()); }
    [[nodiscard]] bool isTruncated() const { return _truncated; }
    // Draws the lines centred vertically in rect, each aligned horizontally.
    void draw(QPainter& painter, const QRectF& rect) const;

private:
    struct Line {
        std::shared_ptr<QTextLayout> layout;
        int index;
        qreal boxHeight;
        qreal textHeight;
        qreal width;
    };
    // Lines laid out from a paragraph's window: the first `lineCount` lines of `layout` are final,
    // the window ends at `end` and the next lines start at `next`.
    struct Window {
        std::shared_ptr<QTextLayout> layout;
        int lineCount;
        int end;
        int next;
    };
    void layoutParagraphs(qreal width, qreal maxHeight);
    [[nodiscard]] Window nextLines(int from, int paragraphEnd, qreal width) const;
    [[nodiscard]] int windowEnd(int proposed, int paragraphEnd) const;
    [[nodiscard]] std::shared_ptr<QTextLayout> paragraphLayout(int from, int count, qreal width) const;
    [[nodiscard]] Line truncatedLine(int from, int end, qreal width) const;
    [[nodiscard]] Line makeLine(const std::shared_ptr<QTextLayout>& layout, int index) const;

    AttributedString _text;
    TextStyle _style;
    std::vector<Line> _lines;
    // The lines' heights and the spacing between them.
    qreal _height = 0;
    bool _truncated = false;
};

} // namespace ui

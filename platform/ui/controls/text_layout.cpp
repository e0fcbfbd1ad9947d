#include "platform/ui/controls/text_layout.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace ui {

namespace {

const QString kEllipsis = QStringLiteral("\u2026");
constexpr qreal kUnlimitedWidth = 1e6;
// Characters laid out at a time: many lines of ordinary text, and few enough that the engine's
// scan of a long word stays short.
constexpr int kWindowLength = 1024;

} // namespace

TextLayout::TextLayout(AttributedString text, TextStyle style, qreal width, qreal maxHeight)
    : _text(std::move(text))
    , _style(std::move(style)) {
    layoutParagraphs(width, maxHeight);
}

TextLayout::~TextLayout() = default;

std::shared_ptr<QTextLayout> TextLayout::paragraphLayout(int from, int count, qreal width) const {
    auto layout = std::make_shared<QTextLayout>(_text.string().mid(from, count), _style.font);
    QTextOption option;
    if (_style.lineBreakMode == LineBreakMode::CharWrapping) {
        option.setWrapMode(QTextOption::WrapAnywhere);
    } else {
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    }
    layout->setTextOption(option);
    layout->setFormats(_text.formats(from, count));
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
    }
    layout->endLayout();
    return layout;
}

TextLayout::Line TextLayout::makeLine(const std::shared_ptr<QTextLayout>& layout, int index) const {
    QTextLine line = layout->lineAt(index);
    line.setPosition(QPointF(0, 0));
    const qreal multiple = _text.lineHeightMultiple() > 0 ? _text.lineHeightMultiple() : 1.0;
    return {layout, index, line.height() * multiple, line.height(), line.naturalTextWidth()};
}

TextLayout::Line TextLayout::truncatedLine(int from, int end, qreal width) const {
    // The longest start of the rest that fits with the ellipsis after it.
    const auto candidate = [&](int count) {
        QString shown = _text.string().mid(from, count);
        while (shown.endsWith(QLatin1Char(' '))) {
            shown.chop(1);
        }
        auto layout = std::make_shared<QTextLayout>(shown + kEllipsis, _style.font);
        auto formats = _text.formats(from, int(shown.size()));
        QTextLayout::FormatRange tail;
        tail.start = int(shown.size());
        tail.length = 1;
        tail.format.setFont(_text.fontAt(from + qMax(0, int(shown.size()) - 1), _style.font));
        for (const auto& range : formats) {
            if (range.start + range.length == tail.start &&
                range.format.hasProperty(QTextFormat::ForegroundBrush)) {
                tail.format.setForeground(range.format.foreground());
            }
        }
        formats.append(tail);
        layout->setFormats(formats);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout->setTextOption(option);
        layout->beginLayout();
        layout->createLine().setLineWidth(kUnlimitedWidth);
        layout->endLayout();
        return layout;
    };
    int low = 0;
    int high = end - from;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (candidate(middle)->lineAt(0).naturalTextWidth() <= width) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return makeLine(candidate(low), 0);
}

// A window ends after the spaces that hang at its end and never inside a surrogate pair.
int TextLayout::windowEnd(int proposed, int paragraphEnd) const {
    const QString& text = _text.string();
    int end = proposed;
    while (end < paragraphEnd && (text.at(end - 1).isHighSurrogate() || text.at(end).isSpace())) {
        ++end;
    }
    return end;
}

// Lays out lines from `from` in windows of the paragraph, so that a long paragraph (worst of all
// one long word, which the text engine scans to its end for every line) costs time in proportion
// to its length. A line is kept only when the window holds the line after it as well, which is
// where its break is decided; the window's last line is laid out again at the start of the next.
TextLayout::Window TextLayout::nextLines(int from, int paragraphEnd, qreal width) const {
    for (int length = kWindowLength;; length *= 2) {
        const bool whole = paragraphEnd - from <= length;
        const int end = whole ? paragraphEnd : windowEnd(from + length, paragraphEnd);
        auto layout = paragraphLayout(from, end - from, width);
        if (end == paragraphEnd) {
            return {layout, layout->lineCount(), end, paragraphEnd};
        }
        if (layout->lineCount() >= 2) {
            const int kept = layout->lineCount() - 1;
            return {layout, kept, end, from + layout->lineAt(kept).textStart()};
        }
    }
}

void TextLayout::layoutParagraphs(qreal width, qreal maxHeight) {
    const QString& text = _text.string();
    if (text.isEmpty()) {
        return;
    }
    // Without a width each paragraph is one line, as wide as its text up to the widest line.
    const bool wraps = width > 0;
    width = wraps ? qMin(width, kWidestLine) : kWidestLine;
    maxHeight = maxHeight > 0 ? qMin(maxHeight, kTallestText) : kTallestText;
    const size_t maxLines = _style.numberOfLines > 0 ? size_t(_style.numberOfLines) : SIZE_MAX;
    // Where the last line kept starts and the end of the window it came from.
    int lastLineStart = 0;
    int lastWindowEnd = 0;
    int from = 0;
    while (!_truncated) {
        int end = int(text.indexOf(QLatin1Char('\n'), from));
        if (end < 0) {
            end = int(text.size());
        }
        int lineStart = from;
        do {
            const Window window = nextLines(lineStart, end, width);
            const int lineCount = wraps ? window.lineCount : qMin(window.lineCount, 1);
            for (int index = 0; index < lineCount; ++index) {
                const Line line = makeLine(window.layout, index);
                const qreal spacing = _lines.empty() ? 0 : _text.lineSpacing();
                const bool fitsHeight =
                    _lines.empty() || _height + spacing + line.boxHeight <= maxHeight + 0.5;
                if (_lines.size() >= maxLines || !fitsHeight) {
                    _truncated = true;
                    break;
                }
                _lines.push_back(line);
                _height += spacing + line.boxHeight;
                lastLineStart = lineStart + window.layout->lineAt(index).textStart();
                lastWindowEnd = window.end;
            }
            lineStart = wraps ? window.next : end;
        } while (!_truncated && lineStart < end);
        if (end >= text.size()) {
            break;
        }
        from = end + 1;
    }
    if (_truncated && wraps && _style.lineBreakMode == LineBreakMode::TruncatingTail) {
        _lines.back() = truncatedLine(lastLineStart, lastWindowEnd, width);
    }
}

QSizeF TextLayout::size() const {
    qreal width = 0;
    for (const Line& line : _lines) {
        width = qMax(width, line.width);
    }
    return {std::ceil(width), std::ceil(_height)};
}

void TextLayout::draw(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setPen(_style.color);
    qreal y = rect.top() + (rect.height() - _height) / 2;
    for (const Line& line : _lines) {
        qreal x = rect.left();
        if (_style.alignment == TextAlignment::Center) {
            x += (rect.width() - line.width) / 2;
        } else if (_style.alignment == TextAlignment::Right) {
            x += rect.width() - line.width;
        }
        const QTextLine textLine = line.layout->lineAt(line.index);
        // Extra line height goes above the text, as on the phone.
        textLine.draw(&painter, QPointF(x - textLine.x(), y + line.boxHeight - line.textHeight));
        y += line.boxHeight + _text.lineSpacing();
    }
    painter.restore();
}

} // namespace ui

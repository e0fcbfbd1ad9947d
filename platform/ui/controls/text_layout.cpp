#include "platform/ui/controls/text_layout.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace ui {

namespace {

const QString kEllipsis = QStringLiteral("\u2026");
constexpr qreal kUnlimitedWidth = 1e6;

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
    if (width <= 0) {
        option.setWrapMode(QTextOption::NoWrap);
    } else if (_style.lineBreakMode == LineBreakMode::CharWrapping) {
        option.setWrapMode(QTextOption::WrapAnywhere);
    } else {
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    }
    layout->setTextOption(option);
    layout->setFormats(_text.formats(from, count));
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width > 0 ? width : kUnlimitedWidth);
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

void TextLayout::layoutParagraphs(qreal width, qreal maxHeight) {
    const QString& text = _text.string();
    if (text.isEmpty()) {
        return;
    }
    const size_t maxLines = _style.numberOfLines > 0 ? size_t(_style.numberOfLines) : SIZE_MAX;
    struct Source {
        int paragraphStart;
        int paragraphEnd;
        int lineStart;
    };
    std::vector<Source> sources;
    int from = 0;
    while (from <= text.size()) {
        int end = int(text.indexOf(QLatin1Char('\n'), from));
        if (end < 0) {
            end = int(text.size());
        }
        const auto layout = paragraphLayout(from, end - from, width);
        for (int index = 0; index < layout->lineCount(); ++index) {
            Line line = makeLine(layout, index);
            const bool fitsHeight =
                maxHeight <= 0 || _lines.empty() ||
                linesHeight(_lines.size()) + _text.lineSpacing() + line.boxHeight <= maxHeight + 0.5;
            if (_lines.size() >= maxLines || !fitsHeight) {
                _truncated = true;
                break;
            }
            _lines.push_back(line);
            sources.push_back({from, end, from + layout->lineAt(index).textStart()});
        }
        if (_truncated || end >= text.size()) {
            break;
        }
        from = end + 1;
    }
    if (_truncated && _style.lineBreakMode == LineBreakMode::TruncatingTail && width > 0) {
        const Source& last = sources.back();
        _lines.back() = truncatedLine(last.lineStart, last.paragraphEnd, width);
    }
}

qreal TextLayout::linesHeight(size_t count) const {
    qreal height = 0;
    for (size_t index = 0; index < count; ++index) {
        height += _lines[index].boxHeight;
    }
    return height + (count > 1 ? _text.lineSpacing() * qreal(count - 1) : 0);
}

QSizeF TextLayout::size() const {
    qreal width = 0;
    for (const Line& line : _lines) {
        width = qMax(width, line.width);
    }
    return {std::ceil(width), std::ceil(linesHeight(_lines.size()))};
}

void TextLayout::draw(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setPen(_style.color);
    qreal y = rect.top() + (rect.height() - linesHeight(_lines.size())) / 2;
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

/*
 * Keeps text with a list of attribute runs, each with an optional font, an optional colour and an
 * underline flag. addRun clamps every run to the text before keeping it, so formats and fontAt
 * never see a range past the end. formats cuts the runs to a window for QTextLayout, and fontAt
 * walks all of them so the last matching font wins. Equality compares the text, the runs in order
 * and both paragraph values, so the same attributes added in another order compare unequal.
 */
#include "platform/ui/controls/attributed_string.h"

#include <QTextCharFormat>

namespace ui {

AttributedString::AttributedString(QString text)
    : _text(std::move(text)) {}

void AttributedString::addRun(Run run) {
    // Clamping example: with a 10-character text, location 8 and length 5 become 8 and 2, and
    // location -3 becomes 0; a run left with no length is dropped.
    run.location = qBound(0, run.location, length());
    run.length = qBound(0, run.length, length() - run.location);
    if (run.length > 0) {
        _runs.push_back(std::move(run));
    }
}

void AttributedString::addFont(const QFont& font, int location, int length) {
    addRun({location, length, font, std::nullopt, false});
}

void AttributedString::addForegroundColor(const QColor& color, int location, int length) {
    addRun({location, length, std::nullopt, color, false});
}

void AttributedString::addUnderline(int location, int length) {
    addRun({location, length, std::nullopt, std::nullopt, true});
}

QList<QTextLayout::FormatRange> AttributedString::formats(int from, int count) const {
    QList<QTextLayout::FormatRange> ranges;
    for (const Run& run : _runs) {
        // Intersects the run with the window: a run over 2..6 against from 4, count 10 gives start
        // 4 and end 6, stored as start 0 and length 2.
        const int start = qMax(run.location, from);
        const int end = qMin(run.location + run.length, from + count);
        if (start >= end) {
            continue;
        }
        QTextLayout::FormatRange range;
        range.start = start - from;
        range.length = end - start;
        if (run.font) {
            range.format.setFont(*run.font, QTextCharFormat::FontPropertiesAll);
        }
        if (run.color) {
            range.format.setForeground(*run.color);
        }
        if (run.underline) {
            range.format.setFontUnderline(true);
        }
        ranges.append(range);
    }
    return ranges;
}

QFont AttributedString::fontAt(int position, const QFont& base) const {
    QFont font = base;
    for (const Run& run : _runs) {
        if (run.font && position >= run.location && position < run.location + run.length) {
            font = *run.font;
        }
    }
    return font;
}

bool AttributedString::operator==(const AttributedString& other) const {
    return _text == other._text && _runs == other._runs && _lineHeightMultiple == other._lineHeightMultiple &&
           _lineSpacing == other._lineSpacing;
}

} // namespace ui

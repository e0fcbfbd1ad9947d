/*
 * Shortens text to a count of UTF-16 units and appends an ellipsis, dropping a trailing high
 * surrogate.
 */
#include "platform/ui/controls/text_excerpt.h"

namespace ui {

QString textExcerpt(const QString& text, int longest) {
    if (text.size() <= longest) {
        return text;
    }
    QString shown = text.left(longest);
    if (!shown.isEmpty() && shown.back().isHighSurrogate()) {
        shown.chop(1);
    }
    return shown + QStringLiteral("\u2026");
}

} // namespace ui

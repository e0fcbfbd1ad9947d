/*
 * Draws read-only text and measures it through TextLayout, built from the attributed text and a
 * style carrying the widget's font. Changes to the text, line count, line breaking or font all go
 * through textChanged, while colour and alignment changes only repaint. The size measured at
 * unlimited height is remembered per width and font.
 */
#include "platform/ui/controls/label.h"

#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"
#include "platform/ui/controls/text_excerpt.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

namespace ui {

namespace {

constexpr double kDefaultFontSize = 17;

} // namespace

Label::Label(const QRectF& frame)
    : View(frame) {
    _style.color = Color::blackColor();
    QWidget::setFont(Font::systemFontOfSize(kDefaultFontSize));
    setUserInteractionEnabled(false);
}

void Label::textChanged() {
    _measured.reset();
    // Updates the accessible name and asks for new layout, since the measured size may have
    // changed.
    setAccessibleName(accessibleText());
    invalidateIntrinsicContentSize();
    update();
}

void Label::setText(const QString& text) {
    _text = AttributedString(text);
    textChanged();
}

void Label::setAttributedText(const AttributedString& text) {
    _text = text;
    textChanged();
}

void Label::setTextColor(const QColor& color) {
    _style.color = color;
    update();
}

void Label::setTextAlignment(TextAlignment alignment) {
    _style.alignment = alignment;
    update();
}

void Label::setNumberOfLines(int lines) {
    // Negative counts clamp to 0, which means unlimited lines.
    _style.numberOfLines = qMax(0, lines);
    textChanged();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    _style.lineBreakMode = mode;
    textChanged();
}

void Label::setPreferredMaxLayoutWidth(double width) {
    if (width == _preferredMaxLayoutWidth) {
        return;
    }
    _preferredMaxLayoutWidth = width;
    // There is no repaint, because this width only changes the size reported to layout.
    _measured.reset();
    invalidateIntrinsicContentSize();
}

QString Label::accessibleText() const {
    return textExcerpt(_text.string(), kLongestAccessibleText);
}

TextStyle Label::currentStyle() const {
    TextStyle style = _style;
    style.font = font();
    return style;
}

QSizeF Label::sizeThatFits(const QSizeF& size) const {
    if (_text.isEmpty()) {
        return {0, 0};
    }
    // One line never wraps: it is as wide as its text.
    const double width = _style.numberOfLines == 1 ? 0 : size.width();
    // Only measures at unbounded height are remembered, keyed by width and font. One-line labels
    // are measured at width 0, so they hit the cache at any offered width.
    if (size.height() <= 0 && _measured && _measured->width == width && _measured->font == font()) {
        return _measured->size;
    }
    const QSizeF fitting = TextLayout(_text, currentStyle(), width, size.height()).size();
    if (size.height() <= 0) {
        _measured = Measure{width, font(), fitting};
    }
    return fitting;
}

QSizeF Label::intrinsicContentSize() const {
    if (_style.numberOfLines != 1 && _preferredMaxLayoutWidth > 0) {
        return sizeThatFits({_preferredMaxLayoutWidth, 0});
    }
    return sizeThatFits({0, 0});
}

double Label::intrinsicHeightForWidth(double width) const {
    // No height-for-width is given when the height cannot depend on the offered width: a single
    // line, a fixed wrapping width, or no text.
    if (_style.numberOfLines == 1 || _preferredMaxLayoutWidth > 0 || _text.isEmpty()) {
        return kNoIntrinsicMetric;
    }
    return sizeThatFits({width, 0}).height();
}

double Label::baselineOffsetFromBottom() const {
    const QFontMetricsF metrics(font());
    const double textHeight = intrinsicContentSize().height();
    const double height = frame().height() > 0 ? frame().height() : textHeight;
    // The text is centred vertically, so its baseline sits at half the spare height plus the
    // descent above the bottom. A 44-point frame with 20-point text and a 4-point descent gives
    // 16.
    return (height - textHeight) / 2 + metrics.descent();
}

void Label::drawTextInRect(QPainter& painter, const QRectF& rect) {
    TextLayout(_text, currentStyle(), rect.width(), rect.height()).draw(painter, rect);
}

void Label::drawRect(QPainter& painter, const QRectF& rect) {
    View::drawRect(painter, rect);
    drawTextInRect(painter, bounds());
}

void Label::changeEvent(QEvent* event) {
    // A new font changes every measure, so it is handled the same way as new text.
    if (event->type() == QEvent::FontChange) {
        textChanged();
    }
    View::changeEvent(event);
}

} // namespace ui

/*
 * Configures a white field with a clear button shown while editing, and places its text, editing
 * and placeholder areas by fixed insets. The placeholder is laid out and painted with its own font
 * and grey, while keeping the field's alignment.
 */
#include "widgets/input_text_field.h"

#include "platform/ui/controls/text_layout.h"
#include "widgets/widget_style.h"

namespace {
constexpr double kTextInset = 10;
constexpr double kPlaceholderTop = 13;
} // namespace

InputTextField::InputTextField(const QRectF& frame)
    : ui::TextField(frame) {
    setBackgroundColor(WidgetStyle::white());
    setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
}

void InputTextField::hidePassword() {
    setSecureTextEntry(true);
}

QSizeF InputTextField::intrinsicContentSize() const {
    return {kIntrinsicWidth, kIntrinsicHeight};
}

QRectF InputTextField::textRectForBounds(const QRectF& bounds) const {
    // Starts at kTextInset from the left and takes the same inset off the right: 240×40 bounds
    // give (10, 0, 220, 40).
    return {kTextInset, bounds.y(), bounds.width() - 2 * kTextInset, bounds.height()};
}

QRectF InputTextField::editingRectForBounds(const QRectF& bounds) const {
    return textRectForBounds(bounds);
}

QRectF InputTextField::placeholderRectForBounds(const QRectF& bounds) const {
    // For 240×40 bounds this gives (10, 13, 230, 40).
    return {kTextInset, kPlaceholderTop, bounds.width() - kTextInset, bounds.height()};
}

void InputTextField::drawPlaceholderInRect(QPainter& painter, const QRectF& rect) {
    ui::TextStyle style;
    style.font = WidgetStyle::systemFont(WidgetStyle::kPlaceholderFontSize);
    style.color = WidgetStyle::placeholderGray();
    style.alignment = textAlignment();
    const ui::TextLayout layout(ui::AttributedString(placeholder()), style, rect.width());
    // Drawn from the top of the rectangle, as the phone draws text into a rectangle.
    layout.draw(painter, QRectF(rect.topLeft(), QSizeF(rect.width(), layout.size().height())));
}

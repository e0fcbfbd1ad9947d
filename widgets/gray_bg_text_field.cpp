/*
 * Styles a text field as a borderless box on a named background image. Its text and editing areas
 * are shifted 10 points right and keep the full height, reaching the right edge.
 */
#include "widgets/gray_bg_text_field.h"

#include "platform/ui/controls/image.h"

namespace {
constexpr double kTextInset = 10;
} // namespace

GrayBGTextField::GrayBGTextField(const QRectF& frame)
    : ui::TextField(frame) {
    setBorderStyle(ui::TextBorderStyle::None);
    setBackground(ui::imageNamed(QStringLiteral("grayBGTextField")));
}

QSizeF GrayBGTextField::intrinsicContentSize() const {
    return {kIntrinsicSide, kIntrinsicSide};
}

QRectF GrayBGTextField::textRectForBounds(const QRectF& bounds) const {
    return bounds.adjusted(kTextInset, 0, 0, 0);
}

QRectF GrayBGTextField::editingRectForBounds(const QRectF& bounds) const {
    return textRectForBounds(bounds);
}

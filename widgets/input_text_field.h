#pragma once

#include "platform/ui/controls/text_field.h"

// The white 40-point input box of the sign-in screens: text and placeholder indented 10 points,
// a grey 14-point placeholder and a clear button while editing.
class InputTextField : public ui::TextField {
    Q_OBJECT

public:
    static constexpr double kIntrinsicWidth = 240;
    static constexpr double kIntrinsicHeight = 40;

    explicit InputTextField(const QRectF& frame = {});

    // Secure entry, for password fields.
    void hidePassword();

    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    [[nodiscard]] QRectF textRectForBounds(const QRectF& bounds) const override;
    [[nodiscard]] QRectF editingRectForBounds(const QRectF& bounds) const override;
    [[nodiscard]] QRectF placeholderRectForBounds(const QRectF& bounds) const override;

protected:
    // The placeholder's own look, whatever the field's font.
    void drawPlaceholderInRect(QPainter& painter, const QRectF& rect) override;
};

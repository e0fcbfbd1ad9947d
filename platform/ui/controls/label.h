#pragma once

#include "platform/ui/controls/attributed_string.h"
#include "platform/ui/controls/text_layout.h"
#include "platform/ui/core/view.h"

#include <array>
#include <memory>

namespace ui {

// Read-only text: plain (one font, one colour) or attributed. Its font is the widget's font
// (QWidget::setFont / font()), the system font of 17 points by default. It takes no touches
// unless user interaction is switched on.
class Label : public View {
    Q_OBJECT

public:
    // Characters of the text that the accessibility bus is told at most.
    static constexpr int kLongestAccessibleText = 1000;

    explicit Label(const QRectF& frame = {});

    [[nodiscard]] QString text() const { return _text.string(); }
    // Replaces any attributed text.
    void setText(const QString& text);
    // Plain text is an attributed text without attributes.
    [[nodiscard]] const AttributedString& attributedText() const { return _text; }
    void setAttributedText(const AttributedString& text);
    [[nodiscard]] QColor textColor() const { return _style.color; }
    void setTextColor(const QColor& color);
    [[nodiscard]] TextAlignment textAlignment() const { return _style.alignment; }
    void setTextAlignment(TextAlignment alignment);
    // 0: as many lines as the text needs; 1 by default.
    [[nodiscard]] int numberOfLines() const { return _style.numberOfLines; }
    void setNumberOfLines(int lines);
    [[nodiscard]] LineBreakMode lineBreakMode() const { return _style.lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    // The width at which a multi-line label wraps when it reports its intrinsic size (0: none).
    [[nodiscard]] double preferredMaxLayoutWidth() const { return _preferredMaxLayoutWidth; }
    void setPreferredMaxLayoutWidth(double width);
    // What the accessibility bus reads out: the text, cut after kLongestAccessibleText characters (a
    // kind of label may say what its text is).
    [[nodiscard]] virtual QString accessibleText() const;

    // The size the text needs within `size` (a side <= 0 is unlimited), honouring the line count.
    [[nodiscard]] QSizeF sizeThatFits(const QSizeF& size) const;
    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    [[nodiscard]] double intrinsicHeightForWidth(double width) const override;
    [[nodiscard]] double baselineOffsetFromBottom() const override;

protected:
    // Draws the text in `rect`, centred vertically like the phone's label.
    virtual void drawTextInRect(QPainter& painter, const QRectF& rect);
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void changeEvent(QEvent* event) override;

private:
    void textChanged();
    void styleChanged();
    [[nodiscard]] TextStyle currentStyle() const;
    // A layout of the text for `width` and `maxHeight`, one kept if it serves.
    [[nodiscard]] const TextLayout& layoutFor(qreal width, qreal maxHeight) const;

    AttributedString _text;
    TextStyle _style;
    double _preferredMaxLayoutWidth = 0;
    // The layouts last made for the text, the latest first: its intrinsic width, the height at its
    // width, and what is drawn are mostly one or two of them.
    mutable std::array<std::unique_ptr<TextLayout>, 2> _layouts;
};

} // namespace ui

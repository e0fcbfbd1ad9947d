#pragma once

#include "platform/ui/controls/text_field.h"

// A borderless input box on the grey box image "grayBGTextField", its text 10 points in from the
// left. Its intrinsic size is token: owners give it its size by constraints.
class GrayBGTextField : public ui::TextField {
    Q_OBJECT

public:
    static constexpr double kIntrinsicSide = 30;

    explicit GrayBGTextField(const QRectF& frame = {});

    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    [[nodiscard]] QRectF textRectForBounds(const QRectF& bounds) const override;
    [[nodiscard]] QRectF editingRectForBounds(const QRectF& bounds) const override;
};

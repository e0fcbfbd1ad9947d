#pragma once

#include "platform/ui/controls/label.h"

// A label that can strike its text through: a 1-point light-grey line across the label's whole
// width at half its height, under the text. An old price is shown with it, so a struck-through text
// is read out as the original price ("原价￥20元").
class DeleteLineLabel : public ui::Label {
    Q_OBJECT

public:
    explicit DeleteLineLabel(const QRectF& frame = {});

    [[nodiscard]] bool isWithDeleteLine() const { return _isWithDeleteLine; }
    // Takes effect at the label's next drawing.
    void setIsWithDeleteLine(bool isWithDeleteLine);

    [[nodiscard]] QString accessibleText() const override;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    bool _isWithDeleteLine = false;
};

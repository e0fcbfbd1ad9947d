#pragma once

#include "platform/ui/controls/control.h"

#include <QColor>

namespace ui {

// An on/off switch: a tap flips it and sends ValueChanged; setting it from code sends nothing. Every
// turn is told to the accessibility bus.
class Switch : public Control {
    Q_OBJECT

public:
    explicit Switch(const QRectF& frame = {});

    [[nodiscard]] bool isOn() const { return _on; }
    void setOn(bool on) { setOnAnimated(on, false); }
    void setOnAnimated(bool on, bool animated);
    [[nodiscard]] QColor onTintColor() const { return _onTintColor; }
    void setOnTintColor(const QColor& color);

    [[nodiscard]] QSizeF intrinsicContentSize() const override;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool _on = false;
    QColor _onTintColor;
};

} // namespace ui

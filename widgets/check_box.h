#pragma once

#include "platform/ui/controls/control.h"

// A check box control: unticked at creation on a clear background, it flips its selected state
// (ticked) and redraws on every tap. Its own flip is its first action, so an owner's action
// reads the new state. Setting the state from code does not redraw by itself.
class CheckBox : public ui::Control {
    Q_OBJECT

public:
    explicit CheckBox(const QRectF& frame = {});

    // Flips the box as a touch on it begins; that touch's own tap then leaves it as it is, so the
    // touch flips it once.
    void flipAtTouchDown();

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Draws the box in `frame` in this check box's style.
    virtual void drawCheckBox(QPainter& painter, const QRectF& frame, bool checked);

private:
    void handleImageCheck();
    void flip();

    bool _flippedAtTouchDown = false;
};

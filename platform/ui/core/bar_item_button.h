#pragma once

#include "platform/ui/core/view.h"

#include <QPixmap>
#include <QString>
#include <functional>

namespace ui {

class NavigationBar;

// A plain navigation bar item or the back button: an optional arrow, then a title or an image, in the
// bar's tint colour; a tap (or press(), for the accessibility layer and tests) runs its action.
class BarItemButton : public View {
    Q_OBJECT

public:
    BarItemButton(const QString& title, const QPixmap& image, bool arrow, std::function<void()> action,
                  const NavigationBar* bar);

    [[nodiscard]] QString title() const { return _title; }
    void press();

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString _title;
    QPixmap _image;
    bool _arrow;
    std::function<void()> _action;
    const NavigationBar* _bar;
};

} // namespace ui

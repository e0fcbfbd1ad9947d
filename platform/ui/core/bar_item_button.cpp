/*
 * A navigation bar button that sizes itself at construction from its arrow and either its image or
 * its title. Each draw paints a chevron and that content in the bar's current tint, and press()
 * runs its action. A mouse click reaches press() only when the button is released inside its own
 * rectangle.
 */
#include "platform/ui/core/bar_item_button.h"

#include "platform/ui/core/bar_style.h"
#include "platform/ui/core/navigation_bar.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace ui {

namespace {

constexpr double kItemFontSize = 16;
constexpr double kArrowWidth = 12;
constexpr double kArrowHeight = 21;
constexpr double kArrowLineWidth = 3;
constexpr double kArrowTitleGap = 6;
// The back button reaches from the bar's left corner: its arrow stands in from the edge, and it is at
// least as wide as a finger's touch.
constexpr double kArrowInset = 8;
constexpr double kLeastTouchWidth = 44;

} // namespace

BarItemButton::BarItemButton(const QString& title, const QPixmap& image, bool arrow,
                             std::function<void()> action, const NavigationBar* bar)
    : _title(title)
    , _image(image)
    , _arrow(arrow)
    , _action(std::move(action))
    , _bar(bar) {
    // The back button gets one fixed object name whatever its title; other buttons are named by
    // their title.
    setObjectName(arrow ? QStringLiteral("back") : title);
    setAccessibleName(arrow ? QStringLiteral("返回") : title);
    const double contentWidth = _image.isNull()
                                    ? QFontMetricsF(bar_style::font(kItemFontSize)).horizontalAdvance(_title)
                                    : _image.deviceIndependentSize().width();
    // Arrow space is inset 8 plus arrow 12, plus a gap of 6 when a title follows, so an arrow with
    // a 40-wide title needs 66. An arrow with no title or image would be 20 wide and is raised to
    // 44.
    const double arrowWidth = arrow ? kArrowInset + kArrowWidth + (_title.isEmpty() ? 0 : kArrowTitleGap) : 0;
    const double width = arrowWidth + contentWidth;
    setFrame({0, 0, arrow ? std::max(width, kLeastTouchWidth) : width, NavigationBar::kHeight});
}

void BarItemButton::press() {
    if (_action) {
        // The copy keeps the callable alive for the whole call even if the button and its _action
        // are destroyed while it runs.
        const std::function<void()> action = _action; // the action may replace this button
        action();
    }
}

void BarItemButton::drawRect(QPainter& painter, const QRectF& /*rect*/) {
    const QColor tint = _bar->tintColor();
    double x = 0;
    if (_arrow) {
        const double top = (NavigationBar::kHeight - kArrowHeight) / 2;
        QPainterPath chevron;
        // Chevron from top right to the middle of the left side and down to bottom right, in the
        // 12 by 21 box centred on the bar's height.
        chevron.moveTo(kArrowInset + kArrowWidth - 1, top + 1);
        chevron.lineTo(kArrowInset + 2, top + kArrowHeight / 2);
        chevron.lineTo(kArrowInset + kArrowWidth - 1, top + kArrowHeight - 1);
        painter.setPen(QPen(tint, kArrowLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(chevron);
        // Content after the arrow starts at 8 + 12 + 6 = 26.
        x = kArrowInset + kArrowWidth + kArrowTitleGap;
    }
    if (!_image.isNull()) {
        const QSizeF size = _image.deviceIndependentSize();
        painter.drawPixmap(QRectF(QPointF(x, (NavigationBar::kHeight - size.height()) / 2), size), _image,
                           QRectF(_image.rect()));
    } else if (!_title.isEmpty()) {
        painter.setPen(tint);
        painter.setFont(bar_style::font(kItemFontSize));
        painter.drawText(QRectF(x, 0, frame().width() - x, NavigationBar::kHeight), Qt::AlignVCenter, _title);
    }
}

void BarItemButton::mousePressEvent(QMouseEvent* event) {
    // Accepting the press makes this widget receive the matching release.
    event->accept();
}

void BarItemButton::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the button, after dragging off it, does not press it.
    if (rect().contains(event->position().toPoint())) {
        press();
    }
}

} // namespace ui

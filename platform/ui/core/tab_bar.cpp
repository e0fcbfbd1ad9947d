/*
 * Draws a row of equal-width tab slots and turns a mouse release over a slot into a tap callback.
 * setItems copies the items, so later changes to the originals show only after another setItems;
 * every setter repaints. Painting goes in this order: the background image, then the shadow image
 * or hairline, then for each slot its selection image, its image and its title. slotRect serves
 * both drawing and hit testing, so a slot is the frame width divided by the item count.
 */
#include "platform/ui/core/tab_bar.h"

#include "platform/ui/core/bar_style.h"

#include <QMouseEvent>
#include <QPainter>

namespace ui {

namespace {

using bar_style::kDefaultBarTint;
using bar_style::kDefaultTint;
using bar_style::kHairline;
constexpr double kTitleFontSize = 10;
constexpr double kTitleBottomMargin = 2;
constexpr double kTitleHeight = 14;
constexpr double kImageTop = 5;

} // namespace

TabBar::TabBar()
    : View({0, 0, 320, kHeight})
    , _barTintColor(kDefaultBarTint)
    , _tintColor(kDefaultTint) {
    setObjectName(QStringLiteral("tabBar"));
    setBackgroundColor(_barTintColor);
}

void TabBar::setBarTintColor(const QColor& color) {
    // An invalid colour restores the default rather than clearing the tint.
    _barTintColor = color.isValid() ? color : kDefaultBarTint;
    setBackgroundColor(_barTintColor);
}

void TabBar::setTintColor(const QColor& color) {
    _tintColor = color.isValid() ? color : kDefaultTint;
    update();
}

void TabBar::setBackgroundImage(const QPixmap& image) {
    _backgroundImage = image;
    update();
}

void TabBar::setSelectionIndicatorImage(const QPixmap& image) {
    _selectionIndicatorImage = image;
    update();
}

void TabBar::setShadowImage(const QPixmap& image) {
    // _shadowSet tells an unset shadow, which draws the hairline, apart from one set to an empty
    // image, which draws nothing.
    _shadowSet = true;
    _shadowImage = image;
    update();
}

void TabBar::setItems(const std::vector<const TabBarItem*>& items) {
    _items.clear();
    for (const TabBarItem* item : items) {
        // Each item is copied by value, so the caller's pointers need not outlive the call.
        _items.push_back(*item);
    }
    update();
}

void TabBar::setSelectedIndex(int index) {
    // Not range-checked; an index with no item, such as -1, just leaves every slot unselected when
    // drawing.
    _selectedIndex = index;
    update();
}

QRectF TabBar::slotRect(int index) const {
    if (_items.empty()) {
        return {};
    }
    // Example: a 320-point bar with four items gives 80-point slots, and slot 2 spans x 160 to
    // 240.
    const double width = frame().width() / double(_items.size());
    return {index * width, 0, width, kHeight};
}

void TabBar::drawRect(QPainter& painter, const QRectF& /*rect*/) {
    const QRectF area(QPointF(), frame().size());
    if (!_backgroundImage.isNull()) {
        painter.drawPixmap(area, _backgroundImage, QRectF(_backgroundImage.rect()));
    }
    if (!_shadowImage.isNull()) {
        const double height = _shadowImage.deviceIndependentSize().height();
        // Drawn at its own height across the full width, in place of the hairline.
        painter.drawPixmap(QRectF(0, 0, area.width(), height), _shadowImage, QRectF(_shadowImage.rect()));
    } else if (!_shadowSet) {
        painter.setPen(QPen(kHairline, 0.5));
        // A 0.5-point pen centred at y 0.25 keeps the hairline within the top half point.
        painter.drawLine(QPointF(0, 0.25), QPointF(area.width(), 0.25));
    }
    painter.setFont(bar_style::font(kTitleFontSize));
    for (int index = 0; index < int(_items.size()); ++index) {
        const TabBarItem& item = _items[size_t(index)];
        const bool selected = index == _selectedIndex;
        const QRectF slot = slotRect(index);
        if (selected && !_selectionIndicatorImage.isNull()) {
            painter.drawPixmap(slot, _selectionIndicatorImage, QRectF(_selectionIndicatorImage.rect()));
        }
        const QPixmap image = selected ? item.selectedImage() : item.image();
        if (!image.isNull()) {
            const QSizeF size = image.deviceIndependentSize();
            // Without a title the image is centred vertically: a 25-point image sits at (49 - 25)
            // / 2 = 12. With a title it starts at 5 to leave room for the text below.
            const double top = item.title().isEmpty() ? (kHeight - size.height()) / 2 : kImageTop;
            painter.drawPixmap(QRectF(QPointF(slot.center().x() - size.width() / 2, top), size), image,
                               QRectF(image.rect()));
        }
        if (!item.title().isEmpty()) {
            const QColor attributed = item.titleTextAttributesForState(selected ? TabBarItem::State::Selected
                                                                                : TabBarItem::State::Normal)
                                          .foregroundColor;
            // The item's own colour for its state wins; otherwise the selected title takes the
            // tint colour and the others a fixed unselected colour.
            painter.setPen(attributed.isValid() ? attributed
                                                : (selected ? _tintColor : bar_style::kUnselectedTitle));
            painter.drawText(
                QRectF(slot.x(), kHeight - kTitleBottomMargin - kTitleHeight, slot.width(), kTitleHeight),
                Qt::AlignHCenter | Qt::AlignBottom, item.title());
        }
    }
}

void TabBar::tapItem(int index) {
    // Out-of-range indices and a missing callback are ignored, so an accessible press action can
    // pass any index.
    if (index >= 0 && index < int(_items.size()) && _onTap) {
        _onTap(index);
    }
}

void TabBar::mousePressEvent(QMouseEvent* event) {
    // The press is accepted so it does not go on to the parent; the tap itself fires on release.
    event->accept();
}

void TabBar::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF point = event->position();
    for (int index = 0; index < int(_items.size()); ++index) {
        // Only the release point picks the slot, so a press in one slot released over another taps
        // the second.
        if (slotRect(index).contains(point)) {
            tapItem(index);
            return;
        }
    }
}

} // namespace ui

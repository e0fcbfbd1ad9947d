#pragma once

#include "platform/ui/core/bar_items.h"
#include "platform/ui/core/view.h"

#include <QColor>
#include <QPixmap>
#include <functional>
#include <vector>

namespace ui {

// The 49-point bar of a tab bar controller: one equal-width slot per item, the image above the title;
// the selected slot lies over the selection indicator image. Images keep their own colours.
class TabBar : public View {
    Q_OBJECT

public:
    static constexpr double kHeight = 49;

    TabBar();

    [[nodiscard]] QColor barTintColor() const { return _barTintColor; }
    void setBarTintColor(const QColor& color);
    // The title colour of the selected item when its attributes name none.
    [[nodiscard]] QColor tintColor() const { return _tintColor; }
    void setTintColor(const QColor& color);
    // Stretched over the bar.
    [[nodiscard]] QPixmap backgroundImage() const { return _backgroundImage; }
    void setBackgroundImage(const QPixmap& image);
    // Stretched over the selected slot.
    [[nodiscard]] QPixmap selectionIndicatorImage() const { return _selectionIndicatorImage; }
    void setSelectionIndicatorImage(const QPixmap& image);
    // The line along the top edge; an empty image draws none. Unset, a hairline.
    void setShadowImage(const QPixmap& image);
    [[nodiscard]] bool hasShadow() const { return !_shadowSet || !_shadowImage.isNull(); }

    void setItems(const std::vector<const TabBarItem*>& items);
    [[nodiscard]] const std::vector<TabBarItem>& items() const { return _items; }
    [[nodiscard]] int selectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(int index);
    // A tap on a slot; the controller decides whether it selects.
    void setOnTap(std::function<void(int index)> onTap) { _onTap = std::move(onTap); }
    // What a tap on the slot does (also the items' accessible press action).
    void tapItem(int index);
    [[nodiscard]] QRectF slotRect(int index) const;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor _barTintColor;
    QColor _tintColor;
    QPixmap _backgroundImage;
    QPixmap _selectionIndicatorImage;
    QPixmap _shadowImage;
    bool _shadowSet = false;
    std::vector<TabBarItem> _items;
    int _selectedIndex = -1;
    std::function<void(int)> _onTap;
};

} // namespace ui

#pragma once

#include "platform/ui/core/bar_items.h"
#include "platform/ui/core/view.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace ui {

// The 44-point bar of a navigation controller: the top controller's title (or title view) in the middle,
// its left and right items at the sides, and a back button (an arrow with the title of the screen below,
// or the arrow alone) when there is a screen to go back to. Its bar tint also fills the status bar strip
// above it. Styling stays until changed.
class NavigationBar : public View {
    Q_OBJECT

public:
    static constexpr double kHeight = 44;

    NavigationBar();
    ~NavigationBar() override;

    [[nodiscard]] QColor barTintColor() const { return _barTintColor; }
    void setBarTintColor(const QColor& color);
    // The colour of the bar's items and back button.
    [[nodiscard]] QColor tintColor() const { return _tintColor; }
    void setTintColor(const QColor& color);
    [[nodiscard]] TextAttributes titleTextAttributes() const { return _titleTextAttributes; }
    void setTitleTextAttributes(const TextAttributes& attributes);

    // The band behind the status bar, in the bar's colour; the navigation controller places it.
    [[nodiscard]] View* statusBackdrop() const { return _statusBackdrop; }

    // Shows `item`; `backTitle` set shows the back button with that title, which runs `back`.
    void showItem(NavigationItem* item, const std::optional<QString>& backTitle, std::function<void()> back);
    [[nodiscard]] QString title() const;
    // The back button's title while one shows.
    [[nodiscard]] std::optional<QString> backTitle() const { return _backTitle; }
    // The views of the shown items, outer edge first (custom views as given).
    [[nodiscard]] QList<View*> leftItemViews() const { return viewsOf(_left); }
    [[nodiscard]] QList<View*> rightItemViews() const { return viewsOf(_right); }
    [[nodiscard]] View* backButtonView() const { return _backButton; }

    void layoutSubviews() override;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    using ItemViews = std::vector<std::pair<BarButtonItemPtr, View*>>; // no view for a fixed space

    [[nodiscard]] static QList<View*> viewsOf(const ItemViews& items);
    void clearItemViews();
    ItemViews makeItemViews(const BarButtonItems& items);
    void placeItems(const ItemViews& items, bool fromLeft, double edge);

    QColor _barTintColor;
    QColor _tintColor;
    TextAttributes _titleTextAttributes;
    QPointer<View> _statusBackdrop; // a sibling once placed, which may go first
    NavigationItem* _item = nullptr;
    std::optional<QString> _backTitle;
    View* _backButton = nullptr;
    ItemViews _left;
    ItemViews _right;
    View* _titleView = nullptr;
    QList<View*> _ownedViews; // item views the bar made (titles, images, the back button)
};

} // namespace ui

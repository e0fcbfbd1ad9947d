/*
 * Builds and lays out the views for one navigation item and draws the bar's hairline and text
 * title. showItem first clears the previous item's views, then makes a back button, button views
 * for the left and right items, and adds the item's title view, and lays them out at once. Views
 * the bar creates are listed in _ownedViews and deleted later when cleared; custom views and the
 * title view belong to their items and are only detached. The status backdrop is deleted here only
 * if no widget ever took it as a child.
 */
#include "platform/ui/core/navigation_bar.h"

#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/core/bar_item_button.h"
#include "platform/ui/core/bar_style.h"
#include "platform/ui/core/window.h"

#include <QPainter>

namespace ui {

namespace {

using bar_style::kDefaultBarTint;
using bar_style::kDefaultTint;
using bar_style::kHairline;
constexpr double kTitleFontSize = 17;
constexpr double kEdgeMargin = 16;
// Gap added after every item slot, fixed spaces included.
constexpr double kItemSpacing = 8;

} // namespace

// The 320-wide frames are starting values; the navigation controller's placeTopView sets both
// frames to its container's width.
NavigationBar::NavigationBar()
    : View({0, Window::kStatusBarHeight, 320, kHeight})
    , _barTintColor(kDefaultBarTint)
    , _tintColor(kDefaultTint)
    , _titleTextAttributes{Qt::black}
    , _statusBackdrop(new View({0, 0, 320, Window::kStatusBarHeight})) {
    setObjectName(QStringLiteral("navigationBar"));
    setBackgroundColor(_barTintColor);
    _statusBackdrop->setBackgroundColor(_barTintColor);
    _statusBackdrop->setUserInteractionEnabled(false);
}

NavigationBar::~NavigationBar() {
    clearItemViews();
    // Once the backdrop has a parent widget, Qt deletes it with that parent, and the QPointer
    // empties if that happens first.
    if (_statusBackdrop && !_statusBackdrop->parentWidget()) {
        delete _statusBackdrop.data();
    }
}

void NavigationBar::setBarTintColor(const QColor& color) {
    // An invalid colour resets to the default tint.
    _barTintColor = color.isValid() ? color : kDefaultBarTint;
    setBackgroundColor(_barTintColor);
    _statusBackdrop->setBackgroundColor(_barTintColor);
}

void NavigationBar::setTintColor(const QColor& color) {
    _tintColor = color.isValid() ? color : kDefaultTint;
    update();
    // Only the bar's own item views are repainted; custom views are left as they are.
    for (View* view : _ownedViews) {
        view->update();
    }
}

void NavigationBar::setTitleTextAttributes(const TextAttributes& attributes) {
    _titleTextAttributes = attributes;
    update();
}

QString NavigationBar::title() const {
    return _item ? _item->title() : QString();
}

// Fixed spaces carry a null view and are skipped, so the list holds real views in item order.
QList<View*> NavigationBar::viewsOf(const ItemViews& items) {
    QList<View*> views;
    for (const auto& [item, view] : items) {
        if (view) {
            views.append(view);
        }
    }
    return views;
}

void NavigationBar::showItem(NavigationItem* item, const std::optional<QString>& backTitle,
                             std::function<void()> back) {
    clearItemViews();
    _item = item;
    _backTitle = backTitle;
    // Left items take the back button's place, so it shows only when the item has none and does
    // not hide it.
    if (backTitle && item && !item->hidesBackButton() && item->leftBarButtonItems().empty()) {
        _backButton = new BarItemButton(*backTitle, {}, true, std::move(back), this);
        _ownedViews.append(_backButton);
        addSubview(_backButton);
    }
    if (item) {
        _left = makeItemViews(item->leftBarButtonItems());
        _right = makeItemViews(item->rightBarButtonItems());
        // The title view stays the item's own and is never put in _ownedViews.
        _titleView = item->titleView();
        if (_titleView) {
            addSubview(_titleView);
        }
    }
    layoutSubviews();
    update();
}

// Every item gets an entry, even a fixed space with a null view, so placeItems still reserves its
// width.
NavigationBar::ItemViews NavigationBar::makeItemViews(const BarButtonItems& items) {
    ItemViews views;
    for (const BarButtonItemPtr& item : items) {
        View* view = nullptr;
        if (item->customView()) {
            view = item->customView();
        } else if (!item->isFixedSpace()) {
            view = new BarItemButton(item->title(), item->image(), false, item->action(), this);
            view->setAccessibleName(item->accessibilityLabel());
            setAccessibilityTraits(view, item->accessibilityTraits());
            _ownedViews.append(view);
        }
        if (view) {
            addSubview(view);
        }
        views.emplace_back(item, view);
    }
    return views;
}

// Custom views and the title view go back to their items; the bar's own views are deleted.
void NavigationBar::clearItemViews() {
    // Custom views are detached here; owned views are skipped because the loop below detaches and
    // deletes them.
    for (View* view : viewsOf(_left) + viewsOf(_right)) {
        if (!_ownedViews.contains(view)) {
            view->removeFromSuperview();
        }
    }
    // Detached only if still in this bar, since the item may have placed it elsewhere.
    if (_titleView && _titleView->superview() == this) {
        _titleView->removeFromSuperview();
    }
    // Later: the change may come from one of these views' own tap.
    for (View* view : _ownedViews) {
        view->removeFromSuperview();
        view->deleteLater();
    }
    _ownedViews.clear();
    _left.clear();
    _right.clear();
    _titleView = nullptr;
    _backButton = nullptr;
}

// Walks from `edge` inward, one slot per item. Example, right side of a 320-wide bar: edge 304; a
// 30-wide view goes at x 274 and the next slot starts at 266; a 20-wide fixed space then moves the
// position to 238 without placing anything.
void NavigationBar::placeItems(const ItemViews& items, bool fromLeft, double edge) {
    double position = edge;
    for (const auto& [item, view] : items) {
        // Views must already have a width; an empty frame takes no room besides the spacing.
        const double width = view ? view->frame().width() : item->width();
        if (view) {
            const double height = view->frame().height();
            const double x = fromLeft ? position : position - width;
            // Each view is centred vertically in the 44-point bar at its own height.
            view->setFrame({x, (kHeight - height) / 2, width, height});
        }
        position += (fromLeft ? 1 : -1) * (width + kItemSpacing);
    }
}

void NavigationBar::layoutSubviews() {
    View::layoutSubviews();
    if (_backButton) {
        // From the bar's left corner, as its touch area reaches there.
        _backButton->setFrame({0, 0, _backButton->frame().width(), kHeight});
    }
    placeItems(_left, true, kEdgeMargin);
    placeItems(_right, false, frame().width() - kEdgeMargin);
    if (_titleView) {
        QSizeF size = _titleView->frame().size();
        // A title view with no size takes its intrinsic size, clamped so negative components
        // become zero; it is centred over the whole bar width, whatever the items take.
        if (size.isEmpty()) {
            size = _titleView->intrinsicContentSize().expandedTo({0, 0});
        }
        _titleView->setFrame({(frame().width() - size.width()) / 2, (kHeight - size.height()) / 2,
                              size.width(), size.height()});
    }
}

void NavigationBar::drawRect(QPainter& painter, const QRectF& /*rect*/) {
    painter.setPen(QPen(kHairline, 0.5));
    // A half-point line centred 0.25 above the bottom, so it lies inside the bar.
    painter.drawLine(QPointF(0, kHeight - 0.25), QPointF(frame().width(), kHeight - 0.25));
    // The text title draws only when there is no title view and the item's title is not empty.
    if (_titleView || !_item || _item->title().isEmpty()) {
        return;
    }
    painter.setPen(_titleTextAttributes.foregroundColor.isValid() ? _titleTextAttributes.foregroundColor
                                                                  : QColor(Qt::black));
    painter.setFont(bar_style::font(kTitleFontSize, true));
    painter.drawText(QRectF(0, 0, frame().width(), kHeight), Qt::AlignCenter, _item->title());
}

} // namespace ui

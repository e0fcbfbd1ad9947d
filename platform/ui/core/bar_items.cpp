/*
 * Builds bar items and keeps their owners told of changes. Each of the four BarButtonItem
 * factories fills one kind of content into a fresh item. The NavigationItem and TabBarItem setters
 * store the value, then call changed(), which runs the _onChange callback that their friend
 * ViewController may install. Views handed to items, such as custom views and title views, are
 * deleted by the item only when no widget parents them, that is, when no bar is showing them.
 */
#include "platform/ui/core/bar_items.h"

namespace ui {

namespace {

// A view a bar no longer shows belongs to its item again.
void deleteIfUnparented(View* view) {
    // A null view, or one still parented by a bar, is left alone; the bar's widget tree owns it
    // there.
    if (view && !view->parentWidget()) {
        delete view;
    }
}

} // namespace

BarButtonItemPtr BarButtonItem::withTitle(const QString& title, std::function<void()> action) {
    // Uses new rather than make_shared because the constructor is private.
    BarButtonItemPtr item(new BarButtonItem());
    item->_title = title;
    item->_action = std::move(action);
    return item;
}

BarButtonItemPtr BarButtonItem::withImage(const QPixmap& image, std::function<void()> action) {
    BarButtonItemPtr item(new BarButtonItem());
    item->_image = image;
    item->_action = std::move(action);
    return item;
}

BarButtonItemPtr BarButtonItem::withCustomView(View* view) {
    BarButtonItemPtr item(new BarButtonItem());
    item->_customView = view;
    return item;
}

BarButtonItemPtr BarButtonItem::fixedSpace(double width) {
    BarButtonItemPtr item(new BarButtonItem());
    item->_fixedSpace = true;
    item->_width = width;
    return item;
}

BarButtonItem::~BarButtonItem() {
    deleteIfUnparented(_customView);
}

// NavigationItem ---------------------------------------------------------------------------------------

NavigationItem::~NavigationItem() {
    deleteIfUnparented(_titleView);
}

// Nothing happens when no callback is installed.
void NavigationItem::changed() const {
    if (_onChange) {
        _onChange();
    }
}

void NavigationItem::setTitle(const QString& title) {
    _title = title;
    changed();
}

void NavigationItem::setTitleView(View* view) {
    // Replacing the view drops the old one if no bar holds it; setting the same view again keeps
    // it and only notifies.
    if (_titleView != view) {
        deleteIfUnparented(_titleView);
    }
    _titleView = view;
    changed();
}

void NavigationItem::setBackBarButtonItem(const BarButtonItemPtr& item) {
    _backBarButtonItem = item;
    changed();
}

void NavigationItem::setHidesBackButton(bool hides) {
    _hidesBackButton = hides;
    changed();
}

BarButtonItemPtr NavigationItem::leftBarButtonItem() const {
    // The front is the item at the outer edge; an empty list gives nullptr.
    return _leftItems.empty() ? nullptr : _leftItems.front();
}

void NavigationItem::setLeftBarButtonItem(const BarButtonItemPtr& item) {
    // nullptr clears the side rather than storing a null entry.
    setLeftBarButtonItems(item ? BarButtonItems{item} : BarButtonItems{});
}

void NavigationItem::setLeftBarButtonItems(const BarButtonItems& items) {
    _leftItems = items;
    changed();
}

BarButtonItemPtr NavigationItem::rightBarButtonItem() const {
    return _rightItems.empty() ? nullptr : _rightItems.front();
}

void NavigationItem::setRightBarButtonItem(const BarButtonItemPtr& item) {
    setRightBarButtonItems(item ? BarButtonItems{item} : BarButtonItems{});
}

void NavigationItem::setRightBarButtonItems(const BarButtonItems& items) {
    _rightItems = items;
    changed();
}

// TabBarItem -------------------------------------------------------------------------------------------

TabBarItem::TabBarItem(const QString& title, const QPixmap& image, int tag)
    : _title(title)
    , _image(image)
    , _tag(tag) {}

TabBarItem::TabBarItem(const QString& title, const QPixmap& image, const QPixmap& selectedImage)
    : _title(title)
    , _image(image)
    , _selectedImage(selectedImage) {}

void TabBarItem::changed() const {
    if (_onChange) {
        _onChange();
    }
}

void TabBarItem::setTitle(const QString& title) {
    _title = title;
    changed();
}

void TabBarItem::setImage(const QPixmap& image) {
    _image = image;
    changed();
}

void TabBarItem::setSelectedImage(const QPixmap& image) {
    _selectedImage = image;
    changed();
}

void TabBarItem::setTag(int tag) {
    _tag = tag;
    changed();
}

TextAttributes TabBarItem::titleTextAttributesForState(State state) const {
    // Any state other than Normal reads the selected attributes.
    return state == State::Normal ? _normalAttributes : _selectedAttributes;
}

void TabBarItem::setTitleTextAttributesForState(const TextAttributes& attributes, State state) {
    (state == State::Normal ? _normalAttributes : _selectedAttributes) = attributes;
    changed();
}

} // namespace ui

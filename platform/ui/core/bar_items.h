#pragma once

#include "platform/ui/core/view.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

// The text attributes bars take for titles.
struct TextAttributes {
    QColor foregroundColor;
};

// An item of a navigation bar: a title, an image (shown in its own colours), a custom view, or a
// fixed space. The item owns its custom view while no bar shows it.
class BarButtonItem {
public:
    static std::shared_ptr<BarButtonItem> withTitle(const QString& title, std::function<void()> action = {});
    static std::shared_ptr<BarButtonItem> withImage(const QPixmap& image, std::function<void()> action = {});
    static std::shared_ptr<BarButtonItem> withCustomView(View* view);
    static std::shared_ptr<BarButtonItem> fixedSpace(double width);
    ~BarButtonItem();
    BarButtonItem(const BarButtonItem&) = delete;
    BarButtonItem& operator=(const BarButtonItem&) = delete;

    [[nodiscard]] QString title() const { return _title; }
    void setTitle(const QString& title) { _title = title; }
    [[nodiscard]] QPixmap image() const { return _image; }
    // The name an image item is read out by (what its picture means).
    [[nodiscard]] QString accessibilityLabel() const { return _accessibilityLabel; }
    void setAccessibilityLabel(const QString& label) { _accessibilityLabel = label; }
    // What the item is to a listener where a button is not it (AccessibilityTrait).
    [[nodiscard]] unsigned accessibilityTraits() const { return _accessibilityTraits; }
    void setAccessibilityTraits(unsigned traits) { _accessibilityTraits = traits; }
    [[nodiscard]] View* customView() const { return _customView; }
    [[nodiscard]] bool isFixedSpace() const { return _fixedSpace; }
    // The width of a fixed space.
    [[nodiscard]] double width() const { return _width; }
    void setWidth(double width) { _width = width; }
    [[nodiscard]] const std::function<void()>& action() const { return _action; }
    void setAction(std::function<void()> action) { _action = std::move(action); }

private:
    BarButtonItem() = default;

    QString _title;
    QPixmap _image;
    QString _accessibilityLabel;
    unsigned _accessibilityTraits = 0;
    QPointer<View> _customView;
    bool _fixedSpace = false;
    double _width = 0;
    std::function<void()> _action;
};

using BarButtonItemPtr = std::shared_ptr<BarButtonItem>;
using BarButtonItems = std::vector<BarButtonItemPtr>;

// What a controller shows in the navigation bar while it is on top of the stack.
class NavigationItem {
public:
    [[nodiscard]] QString title() const { return _title; }
    void setTitle(const QString& title);
    [[nodiscard]] View* titleView() const { return _titleView; }
    // The item owns the view while no bar shows it.
    void setTitleView(View* view);
    // Shown by the bar when a controller is pushed above this one; nullptr shows this title.
    [[nodiscard]] BarButtonItemPtr backBarButtonItem() const { return _backBarButtonItem; }
    void setBackBarButtonItem(const BarButtonItemPtr& item);
    [[nodiscard]] bool hidesBackButton() const { return _hidesBackButton; }
    void setHidesBackButton(bool hides);
    // The first item of a side sits at that side's outer edge.
    [[nodiscard]] BarButtonItemPtr leftBarButtonItem() const;
    void setLeftBarButtonItem(const BarButtonItemPtr& item);
    [[nodiscard]] const BarButtonItems& leftBarButtonItems() const { return _leftItems; }
    void setLeftBarButtonItems(const BarButtonItems& items);
    [[nodiscard]] BarButtonItemPtr rightBarButtonItem() const;
    void setRightBarButtonItem(const BarButtonItemPtr& item);
    [[nodiscard]] const BarButtonItems& rightBarButtonItems() const { return _rightItems; }
    void setRightBarButtonItems(const BarButtonItems& items);

    ~NavigationItem();

private:
    friend class ViewController;
    void changed() const;

    QString _title;
    QPointer<View> _titleView;
    BarButtonItemPtr _backBarButtonItem;
    bool _hidesBackButton = false;
    BarButtonItems _leftItems;
    BarButtonItems _rightItems;
    std::function<void()> _onChange;
};

// What a controller shows in the tab bar. Images keep their own colours in both states.
class TabBarItem {
public:
    enum class State { Normal, Selected };

    TabBarItem() = default;
    TabBarItem(const QString& title, const QPixmap& image, int tag);
    TabBarItem(const QString& title, const QPixmap& image, const QPixmap& selectedImage);

    [[nodiscard]] QString title() const { return _title; }
    void setTitle(const QString& title);
    [[nodiscard]] QPixmap image() const { return _image; }
    void setImage(const QPixmap& image);
    // Falls back to image() when none is set.
    [[nodiscard]] QPixmap selectedImage() const { return _selectedImage.isNull() ? _image : _selectedImage; }
    void setSelectedImage(const QPixmap& image);
    [[nodiscard]] int tag() const { return _tag; }
    void setTag(int tag);
    [[nodiscard]] TextAttributes titleTextAttributesForState(State state) const;
    void setTitleTextAttributesForState(const TextAttributes& attributes, State state);

private:
    friend class ViewController;
    void changed() const;

    QString _title;
    QPixmap _image;
    QPixmap _selectedImage;
    int _tag = 0;
    TextAttributes _normalAttributes;
    TextAttributes _selectedAttributes;
    std::function<void()> _onChange;
};

} // namespace ui

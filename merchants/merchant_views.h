#pragma once

#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"

#include <QColor>
#include <QFont>
#include <QVariantMap>

namespace ui {
class ScrollView;
class ViewController;
} // namespace ui

// Small pieces that the merchant and discovery screens share.
namespace MerchantViews {

template <class T> T* forAutoLayout(T* view) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    return view;
}

// A label laid out by constraints; `hugging` is its horizontal content hugging priority (the
// platform's default when left out).
[[nodiscard]] ui::Label* makeLabel(const QFont& font, const QColor& color, double hugging = 0);
void styleLabel(ui::Label* label, const QFont& font, const QColor& color, double hugging = 0);

// A scrolling screen: a root view of the screen's size in `background`, holding `scrollView`
// (made by makeScrollView) and in it `contentView`; the root is marked for a constraint update.
[[nodiscard]] ui::View* makeScrollingRoot(const QColor& background, ui::View* scrollView,
                                          ui::View* contentView);
[[nodiscard]] ui::ScrollView* makeScrollView();
// The scroll view below the screen's top layout guide, filling the rest; the content pinned to it
// and as wide as the screen, so it scrolls vertically only.
void pinScrollingContent(ui::ViewController* screen, ui::View* scrollView, ui::View* contentView);

// An icon of the bundle laid out by constraints, shown only (the picture "Hot").
[[nodiscard]] ui::ImageView* makeIcon(const char* name);
// The icons beside an activity's view and favourite counts ("Eye", "Heart"), named by what they count
// so that a listener hears "浏览, 12次" where the screen shows the eye and the count.
[[nodiscard]] ui::ImageView* makeViewCountIcon();
[[nodiscard]] ui::ImageView* makeFavCountIcon();

// The text of a reply value ("%@" of a number or a text), and the same trimmed of white space and
// line breaks at both ends.
[[nodiscard]] QString textOf(const QVariantMap& map, const char* key);
[[nodiscard]] QString trimmedTextOf(const QVariantMap& map, const char* key);
// The decimal text of a count in a reply; empty for a value that cannot be a count.
[[nodiscard]] QString countOf(const QVariantMap& map, const char* key);

} // namespace MerchantViews

// An image view masked by the image "PhotoMask" at a fixed size: only where the mask is opaque
// does the picture show (authors' and merchants' photos).
class PhotoMaskImageView : public ui::ImageView {
    Q_OBJECT

public:
    explicit PhotoMaskImageView(const QSizeF& maskSize);

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    QSizeF _maskSize;
};

// A strip that darkens from clear at its top to black at its bottom, over a fixed-size gradient.
class GradientView : public ui::View {
    Q_OBJECT

public:
    explicit GradientView(const QSizeF& gradientSize);

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    QSizeF _gradientSize;
};

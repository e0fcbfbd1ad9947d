/*
 * Shared building blocks for the merchant and discovery screens. Label and icon factories switch
 * views to constraint layout. A scrolling root plus pinScrollingContent build a vertically
 * scrolling page: make the scroll view, pass it and the content to makeScrollingRoot, then pin
 * both once the root is the screen's view, since the constraints refer to it. Readers turn
 * reply-map values into display text. Two views paint their own content: a photo cut to a mask
 * image, and a clear-to-black gradient.
 */
#include "merchant_views.h"

#include "platform/foundation/values.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/scroll_view.h"
#include "widgets/money_text.h"

#include <QLinearGradient>
#include <QPainter>

namespace MerchantViews {

void styleLabel(ui::Label* label, const QFont& font, const QColor& color, double hugging) {
    label->setFont(font);
    label->setTextColor(color);
    // A hugging of zero or less leaves the platform's default priority in place; any positive
    // value, such as 251, is applied on the horizontal axis only.
    if (hugging > 0) {
        label->setContentHuggingPriorityForAxis(hugging, ui::Axis::Horizontal);
    }
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
}

ui::Label* makeLabel(const QFont& font, const QColor& color, double hugging) {
    auto* label = new ui::Label();
    styleLabel(label, font, color, hugging);
    return label;
}

ui::View* makeScrollingRoot(const QColor& background, ui::View* scrollView, ui::View* contentView) {
    auto* root = new ui::View(ui::Screen::mainScreen().bounds());
    root->setBackgroundColor(background);
    root->addSubview(scrollView);
    scrollView->addSubview(contentView);
    // The flag makes the screen's constraint pass run after this root is installed.
    root->setNeedsUpdateConstraints();
    return root;
}

ui::ImageView* makeIcon(const char* name) {
    return forAutoLayout(new ui::ImageView(ui::imageNamed(QLatin1String(name))));
}

namespace {

ui::ImageView* makeNamedIcon(const char* name, const char* meaning) {
    ui::ImageView* icon = makeIcon(name);
    // The image trait and the spoken name let assistive tools announce the icon by what it counts
    // rather than skipping it.
    ui::setAccessibilityTraits(icon, ui::AccessibilityTraitImage);
    ui::setAccessibilityLabel(icon, QString::fromUtf8(meaning));
    return icon;
}

} // namespace

ui::ImageView* makeViewCountIcon() {
    return makeNamedIcon("Eye", "浏览");
}

ui::ImageView* makeFavCountIcon() {
    return makeNamedIcon("Heart", "收藏");
}

ui::ScrollView* makeScrollView() {
    auto* scrollView = forAutoLayout(new ui::ScrollView());
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setShowsVerticalScrollIndicator(false);
    return scrollView;
}

void pinScrollingContent(ui::ViewController* screen, ui::View* scrollView, ui::View* contentView) {
    ui::makeConstraints(scrollView, [screen](ui::ConstraintMaker& make) {
        make.top.equalTo(screen->topLayoutGuide()->bottom());
        make.left.equalTo(screen->view());
        make.right.equalTo(screen->view());
        make.bottom.equalTo(screen->view());
    });
    ui::makeConstraints(contentView, [scrollView](ui::ConstraintMaker& make) {
        make.edges.equalTo(scrollView);
        // The width is fixed to the main screen's width as read when pinning, not to the scroll
        // view's width.
        make.width.equalTo(ui::Screen::mainScreen().bounds().width());
    });
}

QString textOf(const QVariantMap& map, const char* key) {
    // The conversion of numbers and texts to a string is left to foundation::textOf.
    return foundation::textOf(map.value(QLatin1String(key)));
}

QString trimmedTextOf(const QVariantMap& map, const char* key) {
    return textOf(map, key).trimmed();
}

QString countOf(const QVariantMap& map, const char* key) {
    // The decimal text and the empty result for non-count values come from MoneyText::count.
    return MoneyText::count(map.value(QLatin1String(key)));
}

} // namespace MerchantViews

PhotoMaskImageView::PhotoMaskImageView(const QSizeF& maskSize)
    : ui::ImageView(ui::imageNamed(QStringLiteral("PhotoMask")))
    , _maskSize(maskSize) {}

void PhotoMaskImageView::drawRect(QPainter& painter, const QRectF& rect) {
    const QPixmap mask = ui::imageNamed(QStringLiteral("PhotoMask"));
    // The mask is looked up by name on every paint; when it cannot be loaded, the photo is drawn
    // unmasked.
    if (mask.isNull()) {
        ui::ImageView::drawRect(painter, rect);
        return;
    }
    // The layer is built in device pixels so the masked edges stay sharp. For example, 40×40
    // bounds at a ratio of 2 give an 80×80 pixmap.
    const qreal scale = painter.device()->devicePixelRatioF();
    QPixmap layer((bounds().size() * scale).toSize());
    layer.setDevicePixelRatio(scale);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        ui::ImageView::drawRect(layerPainter, bounds());
        // In DestinationIn mode, the photo already in the layer keeps only the alpha of the mask
        // drawn over it, inside the mask's rectangle.
        layerPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        layerPainter.setRenderHint(QPainter::SmoothPixmapTransform);
        layerPainter.drawPixmap(QRectF(QPointF(0, 0), _maskSize), mask, mask.rect());
        // DestinationIn leaves pixels outside the mask's rectangle untouched, so the strips to the
        // right of and below it are cleared. With 50×50 bounds and a 40×40 mask, the strips x ≥ 40
        // and y ≥ 40 become transparent.
        layerPainter.setCompositionMode(QPainter::CompositionMode_Clear);
        const QRectF all(QPointF(0, 0), bounds().size());
        layerPainter.fillRect(all.adjusted(_maskSize.width(), 0, 0, 0), Qt::transparent);
        layerPainter.fillRect(all.adjusted(0, _maskSize.height(), 0, 0), Qt::transparent);
    }
    painter.drawPixmap(QPointF(0, 0), layer);
}

GradientView::GradientView(const QSizeF& gradientSize)
    : _gradientSize(gradientSize) {}

void GradientView::drawRect(QPainter& painter, const QRectF& rect) {
    // The base paint goes first so the background shows under the gradient. The gradient covers
    // only _gradientSize from the origin, whatever the bounds are.
    ui::View::drawRect(painter, rect);
    const QRectF area(QPointF(0, 0), _gradientSize);
    QLinearGradient gradient(area.center().x(), area.top(), area.center().x(), area.bottom());
    gradient.setColorAt(0, Qt::transparent);
    gradient.setColorAt(1, Qt::black);
    painter.fillRect(area, gradient);
}

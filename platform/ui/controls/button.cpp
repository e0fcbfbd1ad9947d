/*
 * Keeps per-state tables of titles, attributed titles, title colours, images and background
 * images, and pushes the values for the current state into a title label and an image view.
 * valueForState resolves a state by trying the exact combination, then each single flag it
 * includes (disabled, highlighted, selected), then normal. Every setter goes through stateChanged,
 * which refreshes text, colour, image, accessible name, intrinsic size and layout. layoutContent
 * places the image, then the title, side by side, centred within the content insets.
 */
#include "platform/ui/controls/button.h"

#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"

#include <QEvent>
#include <QPainter>
#include <cmath>
#include <vector>

namespace ui {

namespace {

constexpr double kTitleFontSize = 15;
constexpr double kHighlightedSystemTitleAlpha = 0.2;
constexpr double kHighlightDarkening = 0.3;

QColor defaultTintColor() {
    return Color::colorWithRedGreenBlueAlpha(0, 122.0 / 255, 1, 1);
}
QColor disabledSystemTitleColor() {
    return Color::colorWithWhiteAlpha(0.56, 1);
}

QPixmap darkened(const QPixmap& image) {
    if (image.isNull()) {
        return image;
    }
    QPixmap result = image;
    QPainter painter(&result);
    // SourceAtop paints the black only where the image already has pixels, so transparent areas
    // stay transparent and the shape is kept.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(QRectF(QPointF(), result.deviceIndependentSize()),
                     Color::colorWithWhiteAlpha(0, kHighlightDarkening));
    return result;
}

QSizeF outset(const QSizeF& size, const EdgeInsets& insets) {
    // A missing image or title takes no room, so its insets add nothing either and cannot push the
    // other item aside.
    if (size.isEmpty()) {
        return {0, 0};
    }
    return {size.width() + insets.left + insets.right, size.height() + insets.top + insets.bottom};
}

} // namespace

Button::Button(ButtonType type, const QRectF& frame)
    : Control(frame)
    , _type(type)
    , _titleLabel(new Label)
    , _imageView(new ImageView)
    , _tintColor(defaultTintColor()) {
    _titleLabel->setFont(Font::systemFontOfSize(kTitleFontSize));
    _titleLabel->setTextAlignment(TextAlignment::Center);
    // Lets eventFilter see a font set directly on the label, since that changes the title's size.
    _titleLabel->installEventFilter(this);
    addSubview(_imageView);
    addSubview(_titleLabel);
    stateChanged();
}

Button::~Button() = default;

template <typename T> const T* Button::valueForState(const QHash<unsigned, T>& values, unsigned state) {
    // Example: highlighted | selected (5) tries 5, skips disabled, then tries 1, 4 and finally 0;
    // the first entry found wins.
    std::vector<unsigned> candidates{state};
    for (const unsigned single : {unsigned(ControlStateDisabled), unsigned(ControlStateHighlighted),
                                  unsigned(ControlStateSelected)}) {
        if ((state & single) != 0) {
            candidates.push_back(single);
        }
    }
    candidates.push_back(ControlStateNormal);
    for (const unsigned candidate : candidates) {
        const auto found = values.constFind(candidate);
        if (found != values.constEnd()) {
            return &*found;
        }
    }
    return nullptr;
}

void Button::setTitleForState(const QString& title, unsigned state) {
    _titles.insert(state, title);
    // An attributed title is preferred over any plain one, so one left at this exact state would
    // hide the new title.
    _attributedTitles.remove(state);
    stateChanged();
}

QString Button::titleForState(unsigned state) const {
    // An attributed title found by fallback wins even over a plain title set for the exact state.
    if (const auto* attributed = valueForState(_attributedTitles, state)) {
        return attributed->string();
    }
    const QString* title = valueForState(_titles, state);
    return title ? *title : QString();
}

void Button::setAttributedTitleForState(const AttributedString& title, unsigned state) {
    _attributedTitles.insert(state, title);
    stateChanged();
}

void Button::setTitleColorForState(const QColor& color, unsigned state) {
    _titleColors.insert(state, color);
    stateChanged();
}

QColor Button::titleColorForState(unsigned state) const {
    if (const QColor* color = valueForState(_titleColors, state)) {
        // An inherited colour on a highlighted system button is dimmed to a fifth of its alpha; a
        // colour set for exactly this state is used as is.
        if (_type == ButtonType::System && (state & ControlStateHighlighted) != 0 &&
            !_titleColors.contains(state)) {
            QColor dimmed = *color;
            dimmed.setAlphaF(dimmed.alphaF() * float(kHighlightedSystemTitleAlpha));
            return dimmed;
        }
        return *color;
    }
    // With no colour set, custom buttons are white; disabled system buttons are grey and undimmed
    // even while pressed; others use the tint.
    if (_type == ButtonType::Custom) {
        return Color::whiteColor();
    }
    if ((state & ControlStateDisabled) != 0) {
        return disabledSystemTitleColor();
    }
    QColor tint = _tintColor;
    if ((state & ControlStateHighlighted) != 0) {
        tint.setAlphaF(tint.alphaF() * float(kHighlightedSystemTitleAlpha));
    }
    return tint;
}

void Button::setImageForState(const QPixmap& image, unsigned state) {
    _images.insert(state, image);
    stateChanged();
}

QPixmap Button::imageForState(unsigned state) const {
    const QPixmap* image = valueForState(_images, state);
    return image ? *image : QPixmap();
}

void Button::setBackgroundImageForState(const QPixmap& image, unsigned state) {
    _backgroundImages.insert(state, image);
    stateChanged();
}

QPixmap Button::backgroundImageForState(unsigned state) const {
    const QPixmap* image = valueForState(_backgroundImages, state);
    return image ? *image : QPixmap();
}

void Button::setContentEdgeInsets(const EdgeInsets& insets) {
    _contentEdgeInsets = insets;
    stateChanged();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
    _titleEdgeInsets = insets;
    stateChanged();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets) {
    _imageEdgeInsets = insets;
    stateChanged();
}

void Button::setAdjustsImageWhenHighlighted(bool adjusts) {
    _adjustsImageWhenHighlighted = adjusts;
    stateChanged();
}

void Button::setTintColor(const QColor& color) {
    _tintColor = color;
    stateChanged();
}

void Button::setSelected(bool selected) {
    Control::setSelected(selected);
    stateChanged();
}

void Button::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    stateChanged();
}

bool Button::isAdjustedForHighlight(const QHash<unsigned, QPixmap>& images) const {
    // Darkening applies only when the table has no image for the exact current state, so a state
    // with its own pressed image is drawn untouched.
    return _adjustsImageWhenHighlighted && isHighlighted() && !images.contains(state());
}

void Button::stateChanged() {
    const unsigned current = state();
    if (const auto* attributed = valueForState(_attributedTitles, current)) {
        _titleLabel->setAttributedText(*attributed);
    } else {
        _titleLabel->setText(titleForState(current));
    }
    _titleLabel->setTextColor(titleColorForState(current));
    const QPixmap image = currentImage();
    _imageView->setImage(isAdjustedForHighlight(_images) ? darkened(image) : image);
    // A button named by its accessibility label keeps that name, and a listener is not told of a
    // new one, while its title changes.
    if (accessibilityLabel(this).isEmpty()) {
        setAccessibleName(currentTitle());
    }
    invalidateIntrinsicContentSize();
    layoutContent();
    update();
}

QSizeF Button::titleSize() const {
    const QSizeF size = _titleLabel->sizeThatFits({0, 0});
    return {std::ceil(size.width()), std::ceil(size.height())};
}

QSizeF Button::intrinsicContentSize() const {
    const QSizeF image = outset(imageSize(currentImage()), _imageEdgeInsets);
    const QSizeF title = outset(titleSize(), _titleEdgeInsets);
    // Example: a 20x20 image and a 40x18 title, with no item insets and content insets of 5 all
    // round, give 70 by 30.
    return {image.width() + title.width() + _contentEdgeInsets.left + _contentEdgeInsets.right,
            qMax(image.height(), title.height()) + _contentEdgeInsets.top + _contentEdgeInsets.bottom};
}

void Button::layoutContent() {
    const QRectF content = _contentEdgeInsets.insetRect(QRectF(QPointF(), frame().size()));
    const QSizeF image = outset(imageSize(_imageView->image()), _imageEdgeInsets);
    QSizeF title = outset(titleSize(), _titleEdgeInsets);
    // Only the title is squeezed, to what the image leaves, never below 0: content 100 wide with
    // image 30 and title 90 gives a title of 70, and x starts at the content's left edge.
    title.setWidth(qMin(title.width(), qMax(0.0, content.width() - image.width())));
    double x = content.center().x() - (image.width() + title.width()) / 2;
    const auto place = [&](View* view, const QSizeF& box, const EdgeInsets& insets) {
        const QRectF boxRect(x, content.center().y() - box.height() / 2, box.width(), box.height());
        // An empty box gets an empty frame. x advances by the whole box, so an item's own insets
        // shift or grow that item without moving the next one.
        view->setFrame(box.isEmpty() ? QRectF() : insets.insetRect(boxRect));
        x += box.width();
    };
    place(_imageView, image, _imageEdgeInsets);
    place(_titleLabel, title, _titleEdgeInsets);
}

void Button::layoutSubviews() {
    Control::layoutSubviews();
    layoutContent();
}

void Button::drawRect(QPainter& painter, const QRectF& rect) {
    Control::drawRect(painter, rect);
    QPixmap background = currentBackgroundImage();
    if (background.isNull()) {
        return;
    }
    if (isAdjustedForHighlight(_backgroundImages)) {
        background = darkened(background);
    }
    drawImageScaledOnce(painter, bounds(), background, _scaledBackground);
}

void Button::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    layoutContent();
}

void Button::changeEvent(QEvent* event) {
    // Enabling or disabling changes the disabled flag in state(), so the shown values are
    // refreshed.
    if (event->type() == QEvent::EnabledChange) {
        stateChanged();
    }
    Control::changeEvent(event);
}

bool Button::eventFilter(QObject* watched, QEvent* event) {
    // A new font changes the measured title, so the size and frames are redone; the event still
    // goes on to the base filter.
    if (watched == _titleLabel && event->type() == QEvent::FontChange) {
        invalidateIntrinsicContentSize();
        layoutContent();
    }
    return Control::eventFilter(watched, event);
}

} // namespace ui

#pragma once

#include "platform/ui/controls/attributed_string.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/edge_insets.h"
#include "platform/ui/controls/image.h"

#include <QHash>
#include <QPixmap>

namespace ui {

class ImageView;
class Label;

enum class ButtonType {
    Custom, // draws only its images and title (white unless set)
    System  // its title is in the tint colour and dims while pressed
};

// A tappable control with a title, an image and a background image per state. A state without its
// own value takes the highlighted, disabled or selected value it includes, else the normal one.
// The content (image, then title) is centred in the bounds inset by the content insets.
class Button : public Control {
    Q_OBJECT

public:
    explicit Button(ButtonType type = ButtonType::Custom, const QRectF& frame = {});
    ~Button() override;

    [[nodiscard]] ButtonType buttonType() const { return _type; }

    void setTitleForState(const QString& title, unsigned state);
    [[nodiscard]] QString titleForState(unsigned state) const;
    void setAttributedTitleForState(const AttributedString& title, unsigned state);
    void setTitleColorForState(const QColor& color, unsigned state);
    [[nodiscard]] QColor titleColorForState(unsigned state) const;
    void setImageForState(const QPixmap& image, unsigned state);
    [[nodiscard]] QPixmap imageForState(unsigned state) const;
    void setBackgroundImageForState(const QPixmap& image, unsigned state);
    [[nodiscard]] QPixmap backgroundImageForState(unsigned state) const;

    [[nodiscard]] QString currentTitle() const { return titleForState(state()); }
    [[nodiscard]] QColor currentTitleColor() const { return titleColorForState(state()); }
    [[nodiscard]] QPixmap currentImage() const { return imageForState(state()); }
    [[nodiscard]] QPixmap currentBackgroundImage() const { return backgroundImageForState(state()); }

    // The label showing the current title: set its font here (system 15 by default).
    [[nodiscard]] Label* titleLabel() const { return _titleLabel; }
    [[nodiscard]] ImageView* imageView() const { return _imageView; }

    [[nodiscard]] EdgeInsets contentEdgeInsets() const { return _contentEdgeInsets; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    // Shift the title or the image from its place without changing the button's size.
    [[nodiscard]] EdgeInsets titleEdgeInsets() const { return _titleEdgeInsets; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    [[nodiscard]] EdgeInsets imageEdgeInsets() const { return _imageEdgeInsets; }
    void setImageEdgeInsets(const EdgeInsets& insets);
    // Images without a highlighted one of their own are drawn darker while pressed (on by default).
    [[nodiscard]] bool adjustsImageWhenHighlighted() const { return _adjustsImageWhenHighlighted; }
    void setAdjustsImageWhenHighlighted(bool adjusts);
    // The title colour of a system button that has none of its own.
    [[nodiscard]] QColor tintColor() const { return _tintColor; }
    void setTintColor(const QColor& color);

    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    void layoutSubviews() override;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <typename T>
    [[nodiscard]] static const T* valueForState(const QHash<unsigned, T>& values, unsigned state);
    [[nodiscard]] bool isAdjustedForHighlight(const QHash<unsigned, QPixmap>& images) const;
    [[nodiscard]] QSizeF titleSize() const;
    void stateChanged();
    void layoutContent();

    ButtonType _type;
    QHash<unsigned, QString> _titles;
    QHash<unsigned, AttributedString> _attributedTitles;
    QHash<unsigned, QColor> _titleColors;
    QHash<unsigned, QPixmap> _images;
    QHash<unsigned, QPixmap> _backgroundImages;
    ScaledCopy _scaledBackground;
    Label* _titleLabel;
    ImageView* _imageView;
    EdgeInsets _contentEdgeInsets;
    EdgeInsets _titleEdgeInsets;
    EdgeInsets _imageEdgeInsets;
    bool _adjustsImageWhenHighlighted = true;
    QColor _tintColor;
};

} // namespace ui

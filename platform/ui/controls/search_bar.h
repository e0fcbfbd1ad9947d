#pragma once

#include "platform/ui/controls/control.h"
#include "platform/ui/core/view.h"

#include <QHash>
#include <QPixmap>

namespace ui {

class TextField;

// A bar holding one search field: the bar is drawn in its tint, the field on its background image
// and shows the placeholder until text is typed. The field's image for the normal state is the one
// shown.
class SearchBar : public View {
    Q_OBJECT

public:
    static constexpr double kHeight = 44;

    explicit SearchBar(const QRectF& frame = {});

    [[nodiscard]] TextField* searchField() const { return _searchField; }
    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    [[nodiscard]] QString placeholder() const;
    void setPlaceholder(const QString& placeholder);
    [[nodiscard]] QColor barTintColor() const { return backgroundColor(); }
    void setBarTintColor(const QColor& color) { setBackgroundColor(color); }
    [[nodiscard]] QPixmap searchFieldBackgroundImageForState(ControlState state) const;
    void setSearchFieldBackgroundImageForState(const QPixmap& image, ControlState state);

    // As wide as it is placed, 44 points high.
    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    void layoutSubviews() override;

private:
    TextField* _searchField;
    QHash<unsigned, QPixmap> _searchFieldBackgrounds;
};

} // namespace ui

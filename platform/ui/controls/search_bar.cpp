/*
 * Wraps one text field in a bar and passes the bar's text and placeholder through to it. The
 * constructor sets up the field once, and each layout pass sizes it to the bar's width less an
 * inset on both sides, centred vertically. Background images are stored per control state, but
 * only the normal state's image reaches the field.
 */
#include "platform/ui/controls/search_bar.h"

#include "platform/ui/controls/font.h"
#include "platform/ui/controls/text_field.h"

namespace ui {

namespace {

// The field inside the bar.
constexpr double kFieldInset = 8;
constexpr double kFieldHeight = 28;
constexpr double kTextInset = 8;
constexpr double kFontSize = 14;

} // namespace

SearchBar::SearchBar(const QRectF& frame)
    : View(frame)
    , _searchField(new TextField) {
    _searchField->setFont(Font::systemFontOfSize(kFontSize));
    _searchField->setReturnKeyType(ReturnKeyType::Search);
    // The text begins a little in from the field's rounded edge.
    _searchField->setLeftView(new View({0, 0, kTextInset, kFieldHeight}));
    _searchField->setLeftViewMode(TextFieldViewMode::Always);
    _searchField->setClearButtonMode(TextFieldViewMode::WhileEditing);
    addSubview(_searchField);
}

QString SearchBar::text() const {
    return _searchField->text();
}

void SearchBar::setText(const QString& text) {
    _searchField->setText(text);
}

QString SearchBar::placeholder() const {
    return _searchField->placeholder();
}

void SearchBar::setPlaceholder(const QString& placeholder) {
    _searchField->setPlaceholder(placeholder);
}

QPixmap SearchBar::searchFieldBackgroundImageForState(ControlState state) const {
    return _searchFieldBackgrounds.value(state);
}

void SearchBar::setSearchFieldBackgroundImageForState(const QPixmap& image, ControlState state) {
    // Images for other states are only stored and read back through
    // searchFieldBackgroundImageForState.
    _searchFieldBackgrounds.insert(state, image);
    if (state == ControlStateNormal) {
        _searchField->setBackground(image);
    }
}

QSizeF SearchBar::intrinsicContentSize() const {
    return {kNoIntrinsicMetric, kHeight};
}

void SearchBar::layoutSubviews() {
    View::layoutSubviews();
    const QRectF area = bounds();
    // Example: a bar 320 by 44 gives the field the frame (8, 8, 304, 28).
    _searchField->setFrame(
        {kFieldInset, (area.height() - kFieldHeight) / 2, area.width() - 2 * kFieldInset, kFieldHeight});
}

} // namespace ui

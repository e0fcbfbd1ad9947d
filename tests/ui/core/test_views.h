#pragma once

#include "platform/ui/core/view.h"

#include <cmath>
#include <ostream>

namespace ui::testing {

// A view with a fixed intrinsic size, as the app's input fields and round buttons have.
class FixedSizeView : public View {
public:
    explicit FixedSizeView(QSizeF size)
        : _size(size) {
        setTranslatesAutoresizingMaskIntoConstraints(false);
    }

    [[nodiscard]] QSizeF intrinsicContentSize() const override { return _size; }
    void setSize(QSizeF size) {
        _size = size;
        invalidateIntrinsicContentSize();
    }

private:
    QSizeF _size;
};

// Stands in for a wrapping label: `characters` glyphs of kGlyphWidth on lines of kLineHeight. With a
// preferred maximum width it wraps at that width; without one its height follows the width it gets.
class WrappingTextView : public View {
public:
    static constexpr double kGlyphWidth = 10;
    static constexpr double kLineHeight = 20;

    explicit WrappingTextView(int characters)
        : _characters(characters) {
        setTranslatesAutoresizingMaskIntoConstraints(false);
    }

    void setCharacters(int characters) {
        _characters = characters;
        invalidateIntrinsicContentSize();
    }
    void setPreferredMaxLayoutWidth(double width) {
        _preferredMaxLayoutWidth = width;
        invalidateIntrinsicContentSize();
    }

    [[nodiscard]] QSizeF intrinsicContentSize() const override {
        const double natural = _characters * kGlyphWidth;
        if (_preferredMaxLayoutWidth <= 0) {
            return {natural, kLineHeight};
        }
        return {std::min(natural, _preferredMaxLayoutWidth), heightAt(_preferredMaxLayoutWidth)};
    }

    [[nodiscard]] double intrinsicHeightForWidth(double width) const override {
        return _preferredMaxLayoutWidth > 0 ? kNoIntrinsicMetric : heightAt(width);
    }

private:
    [[nodiscard]] double heightAt(double width) const {
        const int perLine = std::max(1, int(width / kGlyphWidth));
        return std::ceil(double(_characters) / perLine) * kLineHeight;
    }

    int _characters;
    double _preferredMaxLayoutWidth = 0;
};

} // namespace ui::testing

// Readable geometry in test failures.
inline void PrintTo(const QRectF& rect, std::ostream* out) {
    *out << "(" << rect.x() << ", " << rect.y() << ", " << rect.width() << ", " << rect.height() << ")";
}
inline void PrintTo(const QSizeF& size, std::ostream* out) {
    *out << "(" << size.width() << ", " << size.height() << ")";
}

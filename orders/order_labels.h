#pragma once

#include <QColor>

namespace ui {
class Label;
}
class DeleteLineLabel;

// Labels of the order screens, made for Auto Layout.
namespace OrderLabels {

[[nodiscard]] ui::Label* make(double fontSize, const QColor& color);
// A label that keeps to its text's width (horizontal hugging 750) beside one that fills.
[[nodiscard]] ui::Label* makeHugging(double fontSize, const QColor& color);
// An orange old price, struck through.
[[nodiscard]] DeleteLineLabel* makeOldPrice(double fontSize);
// At most two lines, wrapped at any character.
[[nodiscard]] ui::Label* makeTwoLines(double fontSize, const QColor& color);

} // namespace OrderLabels

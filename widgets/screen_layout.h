#pragma once

namespace ui {
class View;
class ViewController;
} // namespace ui

// Constraints that many screens share.
namespace ScreenLayout {

// `view` fills the screen's view below the top layout guide.
void fillBelowTopLayoutGuide(ui::ViewController* screen, ui::View* view);

} // namespace ScreenLayout

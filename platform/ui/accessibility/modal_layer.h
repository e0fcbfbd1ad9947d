#pragma once

#include <functional>

class QWidget;

namespace ui {

class View;

// A view that covers the screen while it is shown and takes the keyboard to itself: a card, a pad,
// an alert, a menu, the album. While one is up, Tab and Shift+Tab stay inside the topmost one, what
// lies outside it counts as covered (isCovered), its default view takes the focus when it appears,
// and Escape does its cancel. `defaultView` answers the view to focus (nullptr: the first of its focus
// chain); without `escape`, Escape does nothing while the layer is up. The marks go with the view.
void setModalLayer(View* view, std::function<View*()> defaultView = {}, std::function<void()> escape = {});
[[nodiscard]] bool isModalLayer(const View* view);

// Whether `upper` is drawn over `lower`: inside it, or after it among the children of the view that
// holds both.
[[nodiscard]] bool isDrawnOver(const QWidget* upper, const QWidget* lower);

// The shown modal layer of `window` that lies over the others, or nullptr.
[[nodiscard]] View* topmostModalLayer(const QWidget* window);
// What the layer's default view answers, or nullptr.
[[nodiscard]] View* modalLayerDefaultView(const View* layer);
// Runs the layer's cancel; false when it has none.
bool cancelModalLayer(const View* layer);

} // namespace ui

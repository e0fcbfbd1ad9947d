#pragma once

#include "platform/ui/accessibility/focus_place.h"

#include <functional>
#include <optional>

class QWidget;

namespace ui {

class View;

// A view that covers the screen while it is shown and takes the keyboard to itself: a card, a pad,
// an alert, a menu, the album. While one is up, Tab and Shift+Tab stay inside the topmost one, what
// lies outside it counts as covered (isCovered), its default view takes the focus when it appears,
// and Escape does its cancel. `defaultView` answers the view to focus, or nullptr while it is not
// there yet (the focus waits for it); without it, the first of its focus chain takes the focus. Without
// `escape`, Escape does nothing while the layer is up. The marks go with the view.
void setModalLayer(View* view, std::function<View*()> defaultView = {}, std::function<void()> escape = {});
[[nodiscard]] bool isModalLayer(const View* view);
// Makes a modal layer a menu (a drop-down list of choices): Down and Up move along its items as Tab
// and Shift+Tab do.
void setModalLayerIsMenu(View* layer);
[[nodiscard]] bool isMenuLayer(const View* layer);

// Whether `upper` is drawn over `lower`: inside it, or after it among the children of the view that
// holds both.
[[nodiscard]] bool isDrawnOver(const QWidget* upper, const QWidget* lower);

// The shown modal layer of `window` that lies over the others, or nullptr.
[[nodiscard]] View* topmostModalLayer(const QWidget* window);
// What the layer's default view answers; nothing when the layer has none.
[[nodiscard]] std::optional<View*> modalLayerDefaultView(const View* layer);
// Tells the keyboard that what the layer's default view answers may have come though nothing new
// shows (an empty folder listed): a layer still waiting for it gives it the focus.
void modalLayerDefaultViewMayHaveCome(View* layer);
// The event that carries that news to the layer.
[[nodiscard]] int modalLayerDefaultViewEventType();
// Runs the layer's cancel; false when it has none.
bool cancelModalLayer(const View* layer);

// Where the keyboard goes as the layer goes: what had the focus as it came, unless another place was
// given since (a screen that closed under it gives it what opened that screen).
void setFocusAfterModalLayer(View* layer, const FocusPlace& place);
[[nodiscard]] bool hasFocusAfterModalLayer(const View* layer);
[[nodiscard]] std::optional<FocusPlace> takeFocusAfterModalLayer(View* layer);

} // namespace ui

#pragma once

#include "platform/ui/core/view_controller.h"

#include <QPointer>
#include <QWidget>
#include <concepts>
#include <functional>
#include <memory>
#include <utility>

namespace ui {

// How a callback that comes later (a request's reply, an upload's completion, a model's report) holds
// the screen it ends in.
enum class Hold {
    // Keeps the screen alive until the callback has run: a screen popped meanwhile still gets it, on
    // its view off the window.
    Strongly,
    // Leaves the screen's life to its owners: once they have let it go, the callback is dropped.
    Weakly,
};

// The one rule for callbacks that end in a screen: the callback runs only while the screen is there,
// its view is loaded and the window it last appeared in still stands. A reply that comes after the
// screen, its view or its window has gone is dropped: nothing is shown, nothing is sent, and no
// deleted view is reached or built again. `handle` gets the screen first, then the callback's own
// arguments:
//
//     _apiModel.startFetchingFromServerWithHandler(ui::whileViewLoaded(
//         this, ui::Hold::Strongly,
//         [](MyScreen& screen, const QVariant& reply) { screen.handleListWithInfoDict(reply); }));
template <std::derived_from<ViewController> Screen, class Handle>
[[nodiscard]] auto whileViewLoaded(Screen* screen, Hold hold, Handle handle) {
    std::shared_ptr<Screen> strong = std::static_pointer_cast<Screen>(screen->shared_from_this());
    const std::weak_ptr<Screen> weak = strong;
    if (hold == Hold::Weakly) {
        strong.reset();
    }
    return [strong = std::move(strong), weak, handle = std::move(handle)](auto&&... args) mutable {
        const std::shared_ptr<Screen> alive = weak.lock();
        if (alive && alive->isViewLoaded() && !alive->hasOutlivedItsWindow()) {
            std::invoke(handle, *alive, std::forward<decltype(args)>(args)...);
        }
    };
}

// The same rule for a view that asks on its own (a block with its own model): views belong to their
// superview, so the callback holds the view weakly and is dropped once the view has been deleted.
template <std::derived_from<QWidget> Block, class Handle>
[[nodiscard]] auto whileViewLoaded(Block* view, Handle handle) {
    return [view = QPointer<Block>(view), handle = std::move(handle)](auto&&... args) mutable {
        if (view) {
            std::invoke(handle, *view, std::forward<decltype(args)>(args)...);
        }
    };
}

} // namespace ui

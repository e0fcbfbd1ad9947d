#pragma once

#include "platform/ui/lists/scroll_view.h"

// The scrolling form of the address editor. Every touch goes on to the form; one that begins on the
// default-address box flips the box at once, and the box's own tap then leaves it, so a tap flips
// it once.
class CargoReceiverEditorScrollView : public ui::ScrollView {
    Q_OBJECT

public:
    using ui::ScrollView::ScrollView;

    [[nodiscard]] bool touchesShouldBeginWithEventInContentView(const QMouseEvent* event,
                                                                ui::View* view) override;
};

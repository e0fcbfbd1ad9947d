#pragma once

class QWidget;

namespace ui {

class View;

// A stop that goes disabled while it has the keyboard focus (a button busy with the request it sent)
// keeps its place: its screen has the focus as a whole meanwhile, and the stop has it again once it is
// enabled, unless the focus has moved on since. A layer that comes meanwhile gives the focus back to
// the stop as it goes.
class BusyStop {
public:
    // `stop` is disabled now: its screen holds its place. `ring` marks the stop as it takes the focus
    // again.
    static void hold(View* stop, bool ring);
    // The stop whose place `focus` holds, or nullptr.
    [[nodiscard]] static View* heldBy(const QWidget* focus);
};

} // namespace ui

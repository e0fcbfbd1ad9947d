#pragma once

#include "platform/ui/core/view.h"

#include <functional>
#include <vector>

namespace ui {

// The events a control sends; combine them with |.
enum ControlEvent : unsigned {
    ControlEventTouchDown = 1u << 0,
    ControlEventTouchUpInside = 1u << 6,
    ControlEventTouchUpOutside = 1u << 7,
    ControlEventValueChanged = 1u << 12,
    ControlEventEditingDidBegin = 1u << 16,
    ControlEventEditingChanged = 1u << 17,
    ControlEventEditingDidEnd = 1u << 18,
    ControlEventEditingDidEndOnExit = 1u << 19,
};

// A control's state: Normal, or a combination of the others.
enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1u << 0,
    ControlStateDisabled = 1u << 1,
    ControlStateSelected = 1u << 2,
};

// A view that turns touches into events and runs the actions registered for them, in the order
// they were added. A tap (mouse press and release inside) sends TouchDown, then TouchUpInside.
// Enabled is the widget's own enabled state (QWidget::setEnabled): a disabled control sends nothing.
class Control : public View {
    Q_OBJECT

public:
    explicit Control(const QRectF& frame = {});

    void addActionForControlEvents(std::function<void()> action, unsigned events);
    // Runs the actions of `events` now; a control destroyed by an action stops the rest.
    void sendActionsForControlEvents(unsigned events);
    [[nodiscard]] bool hasActions() const { return !_actions.empty(); }

    [[nodiscard]] bool isSelected() const { return _selected; }
    // Subclasses that draw their state redraw here; the base only stores it.
    virtual void setSelected(bool selected);
    [[nodiscard]] bool isHighlighted() const { return _highlighted; }
    virtual void setHighlighted(bool highlighted);
    [[nodiscard]] unsigned state() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A touch that leaves the control by this much still counts as inside, as with a finger.
    static constexpr double kTouchSlop = 20;

private:
    struct Action {
        unsigned events;
        std::function<void()> run;
    };
    [[nodiscard]] bool isInsideForTouch(const QPointF& point) const;

    std::vector<Action> _actions;
    bool _selected = false;
    bool _highlighted = false;
    bool _tracking = false;
};

} // namespace ui

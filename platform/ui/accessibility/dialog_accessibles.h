#pragma once

#include "platform/ui/accessibility/view_accessible.h"

namespace ui {

class ActionSheet;
class AlertView;
class ProgressOverlay;

// An alert is a modal alert message: named by its title (its message when it has none), described by
// its message; its buttons are buttons of their own.
class AlertViewAccessible : public ViewAccessible {
public:
    explicit AlertViewAccessible(AlertView* alert);

    [[nodiscard]] QString text(QAccessible::Text type) const override;

protected:
    [[nodiscard]] QString shownName() const override;
};

// An action sheet is a modal dialog named by its title, with a button per choice.
class ActionSheetAccessible : public ViewAccessible {
public:
    explicit ActionSheetAccessible(ActionSheet* sheet);

protected:
    [[nodiscard]] QString shownName() const override;
};

// The progress overlay is a busy indicator over the view it covers.
class ProgressOverlayAccessible : public ViewAccessible {
public:
    explicit ProgressOverlayAccessible(ProgressOverlay* overlay);

    [[nodiscard]] QAccessible::State state() const override;
};

} // namespace ui

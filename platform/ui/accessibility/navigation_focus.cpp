#include "platform/ui/accessibility/navigation_focus.h"

#include "platform/ui/accessibility/covered.h"
#include "platform/ui/accessibility/focus_chain.h"
#include "platform/ui/accessibility/focus_moves.h"
#include "platform/ui/accessibility/keyboard_navigation.h"
#include "platform/ui/accessibility/modal_layer.h"
#include "platform/ui/controls/responder.h"
#include "platform/ui/core/navigation_bar.h"

#include <QApplication>

namespace ui {

QWidget* takeFocusWithin(View* view) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !view->isAncestorOf(focus)) {
        return nullptr;
    }
    focus->clearFocus();
    return focus;
}

void focusOpenerAgain(QWidget* opener, View* stack) {
    // The stop that holds the focus widget: a field holds its editor.
    View* stop = nullptr;
    for (QWidget* widget = opener; widget && !stop; widget = widget->parentWidget()) {
        auto* view = qobject_cast<View*>(widget);
        if (view && (isKeyboardPressable(view) || dynamic_cast<Responder*>(view))) {
            stop = view;
        }
    }
    if (stop && stop->isVisible() && stop->isEnabled() && qobject_cast<View*>(stop->window()) &&
        focusOn(stop, Qt::OtherFocusReason, isKeyboardInUse())) {
        return;
    }
    takeFocusWithin(stack);
}

View* shownBackButton(const QWidget* window) {
    View* shown = nullptr;
    for (const NavigationBar* bar : window->findChildren<NavigationBar*>()) {
        View* back = bar->backButtonView();
        if (back && back->isVisible() && back->isEnabled() && !isCovered(back) &&
            (!shown || isDrawnOver(back, shown))) {
            shown = back;
        }
    }
    return shown;
}

} // namespace ui

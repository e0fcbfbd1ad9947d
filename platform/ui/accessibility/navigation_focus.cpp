/*
 * Moves the keyboard focus as screens of a navigation stack come and go, by checking
 * QApplication's focus widget against the views given and then handing off to returnFocusTo.
 * shownBackButton stands apart: it picks one back button among the window's navigation bars.
 */
#include "platform/ui/accessibility/navigation_focus.h"

#include "platform/ui/accessibility/covered.h"
#include "platform/ui/accessibility/focus_place.h"
#include "platform/ui/accessibility/keyboard_navigation.h"
#include "platform/ui/accessibility/modal_layer.h"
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

void focusComingScreen(View* screen, View* holder, bool focusWasWithin) {
    // With focusWasWithin false, a focus that Qt has already placed anywhere is kept. With it
    // true, only the holder's visibility decides.
    if (!holder->isVisible() || (!focusWasWithin && QApplication::focusWidget())) {
        return;
    }
    returnFocusTo(FocusPlace(screen), holder->window(), false);
}

void focusOpenerAgain(const FocusPlace& opener, View* stack) {
    const QWidget* focus = QApplication::focusWidget();
    QWidget* window = stack->window();
    // A modal layer up over the window counts as the focus still belonging to the stack.
    // returnFocusTo still runs then, and the layer passes the focus on as it goes.
    if (!stack->isVisible() || (focus && !stack->isAncestorOf(focus) && !topmostModalLayer(window))) {
        return;
    }
    returnFocusTo(opener, window, isKeyboardInUse());
}

View* shownBackButton(const QWidget* window) {
    View* shown = nullptr;
    for (const NavigationBar* bar : window->findChildren<NavigationBar*>()) {
        View* back = bar->backButtonView();
        // A later bar replaces the current pick only when it is drawn over it. When neither is
        // drawn over the other, the one found first is kept.
        if (back && back->isVisible() && back->isEnabled() && !isCovered(back) &&
            (!shown || isDrawnOver(back, shown))) {
            shown = back;
        }
    }
    return shown;
}

} // namespace ui

#include "platform/ui/accessibility/keyboard_navigation.h"

#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/accessibility/focus_chain.h"
#include "platform/ui/accessibility/focus_ring.h"
#include "platform/ui/accessibility/tap.h"
#include "platform/ui/controls/responder.h"
#include "platform/ui/core/view.h"
#include "platform/ui/lists/scroll_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace ui {

namespace {

// The view of the chain that holds `widget` (a text input's editor belongs to its input).
View* chainMemberHolding(QWidget* widget, const QList<View*>& chain) {
    for (; widget; widget = widget->parentWidget()) {
        if (auto* view = qobject_cast<View*>(widget); view && chain.contains(view)) {
            return view;
        }
    }
    return nullptr;
}

void scrollIntoView(View* view) {
    for (View* parent = view->superview(); parent; parent = parent->superview()) {
        if (auto* scrollView = qobject_cast<ScrollView*>(parent)) {
            scrollView->scrollRectToVisibleAnimated(view->convertRectToView(view->bounds(), scrollView),
                                                    true);
        }
    }
}

// A text input takes the focus by beginning to edit, which its delegate may refuse.
bool takeFocus(View* view, Qt::FocusReason reason) {
    if (auto* input = dynamic_cast<Responder*>(view)) {
        if (!input->becomeFirstResponder()) {
            return false;
        }
    } else {
        view->setFocus(reason);
    }
    scrollIntoView(view);
    FocusRing::showOn(view);
    return true;
}

void moveFocus(QWidget* window, bool forward) {
    const QList<View*> chain = keyboardFocusChain(window);
    if (chain.isEmpty()) {
        return;
    }
    const qsizetype count = chain.size();
    const qsizetype current = chain.indexOf(chainMemberHolding(QApplication::focusWidget(), chain));
    const qsizetype step = forward ? 1 : count - 1;
    qsizetype next = current < 0 ? (forward ? 0 : count - 1) : (current + step) % count;
    const Qt::FocusReason reason = forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    for (qsizetype tried = 0; tried < count; ++tried, next = (next + step) % count) {
        if (takeFocus(chain.at(next), reason)) {
            return;
        }
    }
}

bool isTab(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool isBacktab(const QKeyEvent* key) {
    return key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
}

bool isPressKey(const QKeyEvent* key) {
    const int code = key->key();
    return (code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_Space) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
}

// The focused view the keyboard can press, when a key is aimed at it.
View* pressableReceiver(QObject* receiver) {
    auto* view = qobject_cast<View*>(receiver);
    return view && view == QApplication::focusWidget() && isKeyboardPressable(view) ? view : nullptr;
}

class KeyboardNavigation : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            FocusRing::showOn(nullptr);
        }
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
            return QObject::eventFilter(watched, event);
        }
        auto* widget = static_cast<QWidget*>(watched);
        // Only the layer's windows; Qt's own dialogs keep their keyboard.
        if (!qobject_cast<View*>(widget->window())) {
            return QObject::eventFilter(watched, event);
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isTab(key)) {
            moveFocus(widget->window(), !isBacktab(key));
            return true;
        }
        if (isPressKey(key)) {
            if (View* view = pressableReceiver(watched)) {
                if (!key->isAutoRepeat()) {
                    deliverTap(view);
                }
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

void forgetRingOnFocusChange(QWidget* /*old*/, QWidget* now) {
    View* marked = FocusRing::shownOn();
    if (marked && (!now || (now != marked && !marked->isAncestorOf(now)))) {
        FocusRing::showOn(nullptr);
    }
}

} // namespace

void installKeyboardNavigation() {
    static QPointer<KeyboardNavigation> installed;
    if (installed) {
        return;
    }
    installAccessibility();
    installed = new KeyboardNavigation(qApp);
    qApp->installEventFilter(installed);
    QObject::connect(qApp, &QApplication::focusChanged, installed, &forgetRingOnFocusChange);
}

} // namespace ui

#include "platform/ui/accessibility/keyboard_navigation.h"

#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/accessibility/busy_stop.h"
#include "platform/ui/accessibility/drawn_item_keys.h"
#include "platform/ui/accessibility/escape_control.h"
#include "platform/ui/accessibility/focus_chain.h"
#include "platform/ui/accessibility/focus_moves.h"
#include "platform/ui/accessibility/focus_place.h"
#include "platform/ui/accessibility/focus_ring.h"
#include "platform/ui/accessibility/modal_layer.h"
#include "platform/ui/accessibility/navigation_focus.h"
#include "platform/ui/accessibility/page_keys.h"
#include "platform/ui/accessibility/tap.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/responder.h"
#include "platform/ui/core/view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

namespace ui {

namespace {

bool isTab(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool isBacktab(const QKeyEvent* key) {
    return key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
}

bool isPlain(const QKeyEvent* key) {
    return !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
}

bool isPressKey(const QKeyEvent* key) {
    const int code = key->key();
    return (code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_Space) && isPlain(key);
}

// The focused view the keyboard can press, when a key is aimed at it.
View* pressableReceiver(QObject* receiver) {
    auto* view = qobject_cast<View*>(receiver);
    return view && view == QApplication::focusWidget() && isKeyboardPressable(view) ? view : nullptr;
}

class KeyboardNavigation : public QObject {
public:
    using QObject::QObject;

    [[nodiscard]] bool keyboardInUse() const { return _keyboardInUse; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (!_pressing) {
                _keyboardInUse = false;
                _layerAwaitingStop = nullptr;
                FocusRing::showOn(nullptr);
            }
            break;
        case QEvent::Show:
            if (auto* view = qobject_cast<View*>(watched); view && isModalLayer(view)) {
                layerShown(view);
            } else if (view && _layerAwaitingStop && _layerAwaitingStop->isAncestorOf(view)) {
                focusAwaitingLayerLater();
            }
            break;
        case QEvent::Hide:
            if (auto* layer = qobject_cast<View*>(watched); layer && isModalLayer(layer)) {
                layerHidden(layer);
            }
            break;
        case QEvent::KeyPress:
            if (watched->isWidgetType() &&
                keyPressed(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event))) {
                return true;
            }
            break;
        default:
            if (event->type() == modalLayerDefaultViewEventType() && watched == _layerAwaitingStop) {
                focusAwaitingLayerLater();
            }
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool keyPressed(QWidget* widget, const QKeyEvent* key) {
        // Only the layer's windows; Qt's own dialogs keep their keyboard.
        QWidget* window = widget->window();
        if (!qobject_cast<View*>(window)) {
            return false;
        }
        _keyboardInUse = true;
        _layerAwaitingStop = nullptr;
        if (isTab(key)) {
            moveKeyboardFocus(window, !isBacktab(key));
            return true;
        }
        if (key->key() == Qt::Key_Escape && isPlain(key)) {
            return escape(window, key->isAutoRepeat());
        }
        if ((key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp) && isPlain(key)) {
            return scrollPageUnderFocus(window, key->key() == Qt::Key_PageDown);
        }
        if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && isPlain(key)) {
            if (const View* layer = topmostModalLayer(window); layer && isMenuLayer(layer)) {
                moveKeyboardFocus(window, key->key() == Qt::Key_Down);
                return true;
            }
        }
        View* pressable = pressableReceiver(widget);
        if (!pressable) {
            return false;
        }
        if ((key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) && isPlain(key) &&
            drawsKeyboardItems(pressable)) {
            moveKeyboardItem(pressable, key->key() == Qt::Key_Right ? 1 : -1);
            return true;
        }
        if (isPressKey(key)) {
            if (!key->isAutoRepeat()) {
                // The press is a tap, which must not count as the mouse's.
                const QScopedValueRollback pressing(_pressing, true);
                if (drawsKeyboardItems(pressable)) {
                    pressKeyboardItem(pressable);
                } else {
                    pressView(pressable);
                }
            }
            return true;
        }
        return false;
    }

    // Escape: the cancel of the layer that is up, else the back button in sight, else the screen's own
    // way back (setPressedByEscape).
    bool escape(QWidget* window, bool repeated) {
        if (const View* layer = topmostModalLayer(window)) {
            if (!repeated) {
                cancelModalLayer(layer);
            }
            return true;
        }
        if (View* back = shownBackButton(window)) {
            if (!repeated) {
                const QScopedValueRollback pressing(_pressing, true);
                deliverTap(back);
            }
            return true;
        }
        Control* own = shownEscapeControl(window);
        if (own && !repeated) {
            own->sendActionsForControlEvents(ControlEventTouchUpInside);
        }
        return own != nullptr;
    }

    // Once the layer is laid out, its default view or its first stop takes the focus.
    void layerShown(View* layer) {
        if (!hasFocusAfterModalLayer(layer)) {
            setFocusAfterModalLayer(layer, FocusPlace(QApplication::focusWidget()));
        }
        QTimer::singleShot(0, layer, [this, layer] { focusLayerStart(layer); });
    }

    void focusLayerStart(View* layer) {
        if (topmostModalLayer(layer->window()) != layer) {
            return;
        }
        _layerAwaitingStop = nullptr;
        const std::optional<View*> target = modalLayerDefaultView(layer);
        if (target && *target && focusOn(*target, Qt::PopupFocusReason, _keyboardInUse)) {
            return;
        }
        const QList<View*> chain = keyboardFocusChain(layer->window());
        if ((target && !*target) || chain.isEmpty() ||
            !focusOn(chain.first(), Qt::PopupFocusReason, _keyboardInUse)) {
            // What takes the focus is still on its way (a menu's rows, the album's pictures): it
            // takes it as it shows.
            _layerAwaitingStop = layer;
        }
    }

    // What the waiting layer gives the focus to may have come: once what came with it is laid out.
    void focusAwaitingLayerLater() {
        if (_awaitedStopShown) {
            return;
        }
        _awaitedStopShown = true;
        QTimer::singleShot(0, this, [this] {
            _awaitedStopShown = false;
            if (_layerAwaitingStop) {
                focusLayerStart(_layerAwaitingStop);
            }
        });
    }

    // The focus goes back where it was before the layer came (or where a screen that closed under it
    // gave it), or to what stands there now; never under another layer.
    void layerHidden(View* layer) {
        const std::optional<FocusPlace> place = takeFocusAfterModalLayer(layer);
        if (!place) {
            return;
        }
        QWidget* window = layer->window();
        // Qt has put the focus on whatever came next in its own order by then; a focus given on
        // purpose since (a screen that closed gave it to what opened it) stays.
        QTimer::singleShot(0, window,
                           [place = *place, window, ring = _keyboardInUse, given = focusGivenCount()] {
                               if (focusGivenCount() == given) {
                                   returnFocusTo(place, window, ring);
                               }
                           });
    }

    bool _keyboardInUse = false;
    bool _pressing = false;
    bool _awaitedStopShown = false;
    QPointer<View> _layerAwaitingStop;
};

void forgetRingOnFocusChange(QWidget* /*old*/, QWidget* now) {
    View* marked = FocusRing::shownOn();
    if (marked && (!now || (now != marked && !marked->isAncestorOf(now)))) {
        FocusRing::showOn(nullptr);
    }
}

// A stop that goes disabled while it has the focus (busy with the request it sent) loses it to
// whatever comes next in Qt's order: once that is done, its screen holds its place instead, unless the
// focus was given elsewhere on purpose meanwhile.
void holdPlaceOfBusyStop(QWidget* old, QWidget* /*now*/) {
    auto* stop = qobject_cast<View*>(old);
    if (!stop || stop->isEnabled() || !stop->isVisible() || stop->viewController() ||
        dynamic_cast<Responder*>(stop)) {
        return;
    }
    QTimer::singleShot(0, stop, [stop, ring = isKeyboardInUse(), given = focusGivenCount()] {
        if (!stop->isEnabled() && stop->isVisible() && focusGivenCount() == given) {
            BusyStop::hold(stop, ring);
        }
    });
}

QPointer<KeyboardNavigation>& installedNavigation() {
    static QPointer<KeyboardNavigation> installed;
    return installed;
}

} // namespace

void installKeyboardNavigation() {
    QPointer<KeyboardNavigation>& installed = installedNavigation();
    if (installed) {
        return;
    }
    installAccessibility();
    installed = new KeyboardNavigation(qApp);
    qApp->installEventFilter(installed);
    QObject::connect(qApp, &QApplication::focusChanged, installed, &forgetRingOnFocusChange);
    QObject::connect(qApp, &QApplication::focusChanged, installed, &holdPlaceOfBusyStop);
}

bool isKeyboardInUse() {
    const QPointer<KeyboardNavigation>& installed = installedNavigation();
    return installed && installed->keyboardInUse();
}

void passFocusOn(View* stop) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || (focus != stop && !stop->isAncestorOf(focus))) {
        return;
    }
    moveKeyboardFocus(stop->window(), true);
    if (!isKeyboardInUse()) {
        FocusRing::showOn(nullptr);
    }
}

} // namespace ui

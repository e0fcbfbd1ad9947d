/*
 * Turns Qt's application-state signal, the window's show, hide, state and activation events, and
 * aboutToQuit into the delegate's phone-style lifecycle calls. Every path goes through four
 * transition methods that check _state first, so a callback fires only on a real change and a
 * repeated signal does nothing. enterBackground resigns before it backgrounds. After termination,
 * becomeActive and enterBackground do nothing. start() must be called once the window exists; from
 * then on the object follows both sources until quit.
 */
#include "app/application_lifecycle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

ApplicationLifecycle::ApplicationLifecycle(ApplicationDelegate& delegate, QWidget* window)
    : _delegate(delegate)
    , _window(window) {}

void ApplicationLifecycle::start() {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &ApplicationLifecycle::applicationStateChanged);
    connect(qGuiApp, &QCoreApplication::aboutToQuit, this, &ApplicationLifecycle::terminate);
    if (_window) {
        _window->installEventFilter(this);
    }
    // This covers a window that already had the focus before the connections existed, since no
    // later signal or event would report it.
    if (windowActive()) {
        becomeActive();
    }
}

bool ApplicationLifecycle::windowActive() const {
    return windowShown() && _window->isActiveWindow() &&
           QGuiApplication::applicationState() == Qt::ApplicationActive;
}

bool ApplicationLifecycle::windowShown() const {
    return _window && _window->isVisible() && !_window->isMinimized();
}

void ApplicationLifecycle::applicationStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) {
        // Coming back from Background must pass through enterForeground (to Inactive) first,
        // because becomeActive refuses to jump straight from Background.
        if (_state == State::Background && windowShown()) {
            enterForeground();
        }
        if (windowActive()) {
            becomeActive();
        }
    } else if (state == Qt::ApplicationInactive) {
        // Losing the focus only resigns; the window may still be visible.
        resignActive();
    } else {
        // Both Hidden and Suspended count as the background.
        enterBackground();
    }
}

bool ApplicationLifecycle::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched != _window) {
        return QObject::eventFilter(watched, event);
    }
    // Minimising, restoring, hiding and showing all go to one place, which decides from
    // windowShown() rather than from the event type.
    if (type == QEvent::WindowStateChange || type == QEvent::Hide || type == QEvent::Show) {
        windowVisibilityChanged();
    } else if (type == QEvent::WindowActivate && windowActive()) {
        // The focus can move from the launch image to the window without the app turning inactive.
        becomeActive();
    }
    return QObject::eventFilter(watched, event);
}

void ApplicationLifecycle::windowVisibilityChanged() {
    if (!windowShown()) {
        enterBackground();
        return;
    }
    if (_state == State::Background) {
        enterForeground();
        if (windowActive()) {
            becomeActive();
        }
    }
}

void ApplicationLifecycle::becomeActive() {
    // From Background, an activation does nothing until the window is shown again and
    // enterForeground has moved the state to Inactive.
    if (_state == State::Active || _state == State::Background || _terminated) {
        return;
    }
    _state = State::Active;
    _delegate.applicationDidBecomeActive();
}

void ApplicationLifecycle::resignActive() {
    if (_state != State::Active) {
        return;
    }
    _state = State::Inactive;
    _delegate.applicationWillResignActive();
}

void ApplicationLifecycle::enterBackground() {
    if (_state == State::Background || _terminated) {
        return;
    }
    // Resigning first keeps the phone's order: an Active app reports willResignActive, then
    // didEnterBackground. From Inactive, resignActive does nothing.
    resignActive();
    _state = State::Background;
    _delegate.applicationDidEnterBackground();
}

void ApplicationLifecycle::enterForeground() {
    if (_state != State::Background) {
        return;
    }
    _state = State::Inactive;
    _delegate.applicationWillEnterForeground();
}

void ApplicationLifecycle::terminate() {
    if (_terminated) {
        return;
    }
    // The flag is set before the delegate is called, so a repeated aboutToQuit cannot report
    // termination twice.
    _terminated = true;
    _delegate.applicationWillTerminate();
}

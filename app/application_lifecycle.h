#pragma once

#include "app/application_delegate.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

// Maps the desktop onto the phone's lifecycle and tells the delegate in the phone's order:
// the app's window active is the app active, the app losing the focus is resigning active, the window
// minimised or hidden is entering the background (after resigning), shown again is entering the
// foreground, and quitting is termination.
class ApplicationLifecycle : public QObject {
    Q_OBJECT

public:
    enum class State { Inactive, Active, Background };

    ApplicationLifecycle(ApplicationDelegate& delegate, QWidget* window);

    // Starts following the application and the window; reports activation at once when the
    // window already has the focus.
    void start();
    [[nodiscard]] State state() const { return _state; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applicationStateChanged(Qt::ApplicationState state);
    void windowVisibilityChanged();
    void becomeActive();
    void resignActive();
    void enterBackground();
    void enterForeground();
    void terminate();
    [[nodiscard]] bool windowShown() const;
    [[nodiscard]] bool windowActive() const;

    ApplicationDelegate& _delegate;
    QPointer<QWidget> _window;
    State _state = State::Inactive;
    bool _terminated = false;
};

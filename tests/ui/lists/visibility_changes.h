#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

// Counts the times widgets of type `Watched` are hidden or shown anywhere in the application.
template <typename Watched> class VisibilityChanges : public QObject {
public:
    VisibilityChanges() { QCoreApplication::instance()->installEventFilter(this); }
    ~VisibilityChanges() override { QCoreApplication::instance()->removeEventFilter(this); }
    VisibilityChanges(const VisibilityChanges&) = delete;
    VisibilityChanges& operator=(const VisibilityChanges&) = delete;

    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::Hide || event->type() == QEvent::Show) &&
            dynamic_cast<Watched*>(watched)) {
            ++count;
        }
        return false;
    }
};

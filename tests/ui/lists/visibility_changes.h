#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <algorithm>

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

// How many widgets of type `Cell` below `parent` are not hidden.
template <typename Cell> qsizetype shownCells(const QWidget& parent) {
    const QList<Cell*> cells = parent.findChildren<Cell*>();
    return std::count_if(cells.begin(), cells.end(), [](const Cell* cell) { return !cell->isHidden(); });
}

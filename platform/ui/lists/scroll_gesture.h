#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

class QMouseEvent;
class QWidget;

namespace ui {

class ScrollView;

// Turns a mouse drag that starts anywhere inside scroll views into a finger drag of the one that takes
// a move along the drag (ScrollView::scrollViewTakingMoveAlong). The press still reaches what lies under it
// (a cell highlights, a button tracks) when the innermost scroll view lets it; once the drag moves far
// enough, that touch is cancelled by a release far outside it and the scroll view takes the drag over. One
// filter on the application serves every scroll view.
class ScrollGesture : public QObject {
    Q_OBJECT

public:
    // Installs the filter once; every scroll view calls it.
    static void install();

    // How far a press must move before it becomes a drag.
    static constexpr double kDragThreshold = 8;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScrollGesture() = default;
    // False when the innermost scroll view keeps the touch from what lies under it.
    bool pressed(QWidget* widget, const QMouseEvent* event);
    bool moved(const QMouseEvent* event);
    bool released();
    void cancelTouch();

    QPointer<QWidget> _touched;
    QList<QPointer<ScrollView>> _candidates; // innermost first
    QPointer<ScrollView> _dragged;
    QPointF _pressPosition;
    bool _pressed = false;
};

} // namespace ui

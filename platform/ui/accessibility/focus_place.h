#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>

class QWidget;

namespace ui {

class View;

// Where the keyboard focus was: the view that had it (the stop holding it: a field holds its editor),
// the name the bus gave it and where it stood in its window. The focus can come back to it, or, once
// it is gone (a bar's buttons are made anew as its screen comes back, a header changes), to what now
// stands there.
class FocusPlace {
public:
    // Nowhere: giving the focus back lands on the window's first stop.
    FocusPlace() = default;
    // Where `focus` is now; nowhere for nullptr.
    explicit FocusPlace(QWidget* focus);

    // The view (a stop, or a view the focus was put on as a whole, as a screen as it opens), while it
    // exists.
    [[nodiscard]] View* view() const { return _view; }

    // Gives the focus back in `window`: to the view while it shows there (a button busy for the moment
    // has it once enabled); else to the stop that now stands where it stood, one of the same name
    // first; else to the stop nearest its place within what held it on its screen (a header that shows
    // another view now); else to the window's first stop. `ring` marks a stop with the focus ring.
    // False when the window has no stop to take it.
    bool giveBack(QWidget* window, bool ring) const;

private:
    [[nodiscard]] View* standIn(QWidget* window) const;
    [[nodiscard]] View* nearestInside(const View* holder, const QList<View*>& chain) const;

    QPointer<View> _view;
    QString _name;
    QRect _rect;                    // in its window
    QList<QPointer<View>> _holders; // the views around it on its screen, nearest first
};

// Gives the focus back to `place` in `window` (giveBack), unless a modal layer is up there that does
// not hold it: then the layer gives it back there as it goes, in place of what had the focus as it
// came. The keyboard never lands under a layer.
void returnFocusTo(const FocusPlace& place, QWidget* window, bool ring);

} // namespace ui

#pragma once

#include <QPointer>
#include <QWidget>

namespace ui {

class View;

// The ring that shows which view has the keyboard focus: drawn over the view, inside its edges and
// following its corner radius, letting every touch through. One ring moves from view to view.
class FocusRing : public QWidget {
    Q_OBJECT

public:
    FocusRing();

    // Puts the ring on `view`, around `area` of it (in its own coordinates; empty: all of it);
    // nullptr takes it away.
    static void showOn(View* view, const QRectF& area = {});
    [[nodiscard]] static View* shownOn();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QPointer<FocusRing>& shared();
    void follow(View* view, const QRectF& area);
    [[nodiscard]] QRect ringedRect() const;

    QPointer<View> _view;
    QRectF _area;
};

} // namespace ui

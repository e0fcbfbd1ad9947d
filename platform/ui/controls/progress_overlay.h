#pragma once

#include "platform/ui/core/view.h"

#include <QList>

class QTimer;

namespace ui {

// The progress overlay of a request: a spinner card over a view, which it covers and keeps from
// being touched; the navigation bar and other views stay usable. Showing and hiding fade.
class ProgressOverlay : public View {
    Q_OBJECT

public:
    // Adds a new overlay over `view` and returns it (the view owns it).
    static ProgressOverlay* showOnView(View* view, bool animated);
    // Hides every overlay of `view`; returns how many there were.
    static int hideAllForView(View* view, bool animated);
    // The overlays over `view` that are not being hidden.
    [[nodiscard]] static QList<ProgressOverlay*> overlaysForView(const View* view);

    explicit ProgressOverlay(const QRectF& frame = {});

    void dismiss(bool animated);
    [[nodiscard]] bool isHiding() const { return _hiding; }
    void layoutSubviews() override;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] QRectF cardRect() const;

    QTimer* _spin;
    int _step = 0;
    bool _hiding = false;
};

} // namespace ui

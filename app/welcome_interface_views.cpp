#include "app/welcome_interface_views.h"

#include "platform/ui/controls/image.h"

namespace {

void addToSuperview(ui::View* view, QWidget* parent) {
    if (auto* superview = qobject_cast<ui::View*>(parent)) {
        superview->addSubview(view);
    }
}

} // namespace

WelcomeScrollView::WelcomeScrollView(QWidget* parent) {
    addToSuperview(this, parent);
}

WelcomePageView::WelcomePageView(QWidget* parent) {
    setContentMode(ui::ContentMode::ScaleAspectFill);
    setClipsToBounds(true);
    addToSuperview(this, parent);
}

void WelcomePageView::setImageName(const QString& name) {
    _imageName = name;
    setImage(ui::imageNamed(name));
}

void adoptInterfaceFrames(ui::View* root) {
    // The form sets geometry before the widgets are shown, so no move or resize event has told
    // the views yet. Every geometry is read before any frame is set, as a parent's new frame
    // resizes its children by their autoresizing masks; parents go first.
    QList<std::pair<ui::View*, QRectF>> frames;
    QList<ui::View*> pending{root};
    while (!pending.isEmpty()) {
        ui::View* view = pending.takeFirst();
        frames.append({view, QRectF(view->geometry())});
        pending.append(view->subviews());
    }
    for (const auto& [view, frame] : frames) {
        view->setFrame(frame);
    }
}

#pragma once

#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/view_controller.h"
#include "platform/ui/core/window.h"

#include <QImage>
#include <QString>
#include <memory>

// A screen in a shown window that widgets are placed on, so that taps land where a user's finger
// would and layout runs as on a real screen.
class WidgetHost {
public:
    WidgetHost();
    ~WidgetHost();

    [[nodiscard]] ui::View* root() const;

    // Adds `view` to the screen with the constraints `place` makes, then lays the screen out.
    template <class T> T* place(T* view, const std::function<void(ui::ConstraintMaker&)>& place) {
        root()->addSubview(view);
        ui::makeConstraints(view, place);
        layout();
        return view;
    }
    // Runs pending updates and the layout pass.
    void layout();

private:
    ui::ViewControllerPtr _controller;
    std::unique_ptr<ui::Window> _window;
};

// Saves a picture of `view` as NAME.png under the temporary folder's quellary-widgets/ and answers
// the picture.
QImage saveWidgetScreenshot(QWidget* view, const QString& name);

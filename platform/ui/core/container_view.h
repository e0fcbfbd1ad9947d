#pragma once

#include "platform/ui/core/view.h"

#include <functional>

namespace ui {

// The root view of a container controller: after the base layout it lets the controller place its
// children and bars for the view's current size.
class ContainerView : public View {
    Q_OBJECT

public:
    ContainerView(const QRectF& frame, std::function<void()> placeContent)
        : View(frame)
        , _placeContent(std::move(placeContent)) {}

    void layoutSubviews() override {
        View::layoutSubviews();
        _placeContent();
    }

private:
    std::function<void()> _placeContent;
};

} // namespace ui

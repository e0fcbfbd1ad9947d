#pragma once

#include "platform/ui/core/view.h"

namespace ui {
class Button;
}

// A view that is one custom button, pinned to all its edges: the filter bar's and an order row's
// buttons. The button exists from the start, so a host can wire it at once.
class OrderButtonView : public ui::View {
    Q_OBJECT

public:
    static constexpr double kWidth = 100;
    static constexpr double kHeight = 30;

    explicit OrderButtonView(const QRectF& frame = {});

    // A button view of that kind titled `title` for the normal state, laid out by constraints.
    template <class ButtonView> [[nodiscard]] static ButtonView* makeTitled(const QString& title) {
        auto* view = new ButtonView();
        view->setTitle(title);
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        return view;
    }

    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    void updateConstraints() override;

protected:
    [[nodiscard]] ui::Button* button() const { return _button; }

private:
    void setTitle(const QString& title);

    ui::Button* _button;
    bool _didSetupConstraints = false;
};

#pragma once

#include "platform/ui/core/view.h"

#include <QString>
#include <functional>

class OrangeButtonView;

// What the sign-in and account screens share beyond their layout.
namespace AccountScreen {

// An orange button view titled `title` whose tap runs `action` (none: the tap does nothing), sized
// by constraints.
[[nodiscard]] OrangeButtonView* makeOrangeButtonView(const QString& title, std::function<void()> action = {});

} // namespace AccountScreen

// A screen's root view that hands a press no subview takes (a touch on the background) to `touched`.
class BackgroundTouchView : public ui::View {
    Q_OBJECT

public:
    BackgroundTouchView(const QRectF& frame, std::function<void()> touched);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> _touched;
};

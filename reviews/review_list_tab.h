#pragma once

#include "platform/ui/core/view_controller.h"

// A tab of the my-reviews screen: its list view fills the light-grey root view.
class ReviewListTab : public ui::ViewController {
    Q_OBJECT

public:
    void loadView() override;
    void updateViewConstraints() override;

protected:
    // The list view, made for constraints on first use.
    [[nodiscard]] virtual ui::View* listView() = 0;

private:
    bool _didSetupConstraints = false;
};

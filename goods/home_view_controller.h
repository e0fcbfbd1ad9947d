#pragma once

#include "platform/ui/controls/label.h"
#include "platform/ui/core/view_controller.h"

// The root screen of the first tab ("首页"). Until the home page's blocks arrive it shows the
// page background with a short note.
class HomeViewController : public ui::ViewController {
    Q_OBJECT

public:
    HomeViewController();

    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::Label* noteLabel();

private:
    void generateTabBar();

    ui::Label* _noteLabel = nullptr;
    bool _didSetupConstraints = false;
};

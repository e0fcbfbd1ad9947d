#pragma once

#include "platform/ui/controls/label.h"
#include "platform/ui/core/view_controller.h"

// The root screen of the second tab ("抢货"). Until the goods list arrives it shows the page
// background with a short note; it colours its navigation bar each time it appears.
class SnatchGoodsViewController : public ui::ViewController {
    Q_OBJECT

public:
    SnatchGoodsViewController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::Label* noteLabel();

private:
    void generateTabBar();

    ui::Label* _noteLabel = nullptr;
    bool _didSetupConstraints = false;
};

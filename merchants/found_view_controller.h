#pragma once

#include "platform/ui/controls/label.h"
#include "platform/ui/core/view_controller.h"

// The root screen of the discovery tab ("发现"). Until the activity feed arrives it shows the
// page background with a short note.
class FoundViewController : public ui::ViewController {
    Q_OBJECT

public:
    FoundViewController();

    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::Label* noteLabel();

private:
    ui::Label* _noteLabel = nullptr;
    bool _didSetupConstraints = false;
};

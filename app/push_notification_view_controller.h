#pragma once

#include "platform/ui/controls/label.h"
#include "platform/ui/controls/text_view.h"
#include "platform/ui/core/view_controller.h"

// Shows one custom push message: a title and the message text. The caller fills both before
// pushing it.
class PushNotificationViewController : public ui::ViewController {
    Q_OBJECT

public:
    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::TextView* contentTextView();

private:
    ui::Label* _titleLabel = nullptr;
    ui::TextView* _contentTextView = nullptr;
    bool _didSetupConstraints = false;
};

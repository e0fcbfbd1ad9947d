#pragma once

#include "platform/ui/core/view_controller.h"

namespace ui {
class Button;
class Label;
class TextField;
class TextView;
} // namespace ui

namespace kits {

// The feedback kit's own screen, a plain form: what the user has to say, an optional way to
// reach them, and a button that hands both to the kit. Create it with
// ui::ViewController::create<kits::FeedbackViewController>().
class FeedbackViewController : public ui::ViewController {
    Q_OBJECT
public:
    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::Label* promptLabel();
    [[nodiscard]] ui::TextView* contentTextView();
    [[nodiscard]] ui::TextField* contactField();
    [[nodiscard]] ui::Button* submitButton();

private:
    void submit();

    ui::Label* _promptLabel = nullptr;
    ui::TextView* _contentTextView = nullptr;
    ui::TextField* _contactField = nullptr;
    ui::Button* _submitButton = nullptr;
    bool _didSetupConstraints = false;
};

} // namespace kits

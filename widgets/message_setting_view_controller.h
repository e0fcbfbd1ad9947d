/*
 * Declares the message settings page controller, whose row getters create each row on first call.
 * The row titles are public constants, and the new-message title is also the key of that row's
 * stored switch.
 */
#pragma once

#include "platform/ui/core/view_controller.h"

class MessageSettingDetailCellView;
class SettingSwitchCellView;

// The message settings "消息设置": three remembered switches, new-message alerts with an
// explanation, then sound and vibration.
class MessageSettingViewController : public ui::ViewController {
    Q_OBJECT

public:
    // Changing this text moves the new-message setting to a new user-defaults key, so the stored
    // position is not found after the change.
    static constexpr auto kNewMessageTitle = "新消息提醒";
    static constexpr auto kSoundTitle = "声音";
    static constexpr auto kVibrateTitle = "振动";

    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] MessageSettingDetailCellView* detailCellView();
    [[nodiscard]] SettingSwitchCellView* soundCellView();
    [[nodiscard]] SettingSwitchCellView* vibrateCellView();

private:
    MessageSettingDetailCellView* _detailCellView = nullptr;
    SettingSwitchCellView* _soundCellView = nullptr;
    SettingSwitchCellView* _vibrateCellView = nullptr;
    bool _didSetupConstraints = false;
};

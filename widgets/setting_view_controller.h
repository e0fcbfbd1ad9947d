#pragma once

#include "platform/ui/core/view_controller.h"

class MessageSettingView;
class SettingNormalCellView;
class SettingSwitchCellView;

// The settings screen "设置": a row to the message settings, two remembered switches, a row that
// empties the image cache and a row that tells how the device reaches the network.
class SettingViewController : public ui::ViewController {
    Q_OBJECT

public:
    static constexpr auto kLocationTitle = "显示我的地理位置";
    static constexpr auto kSaveModeTitle = "开启节省流量模式";

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateViewConstraints() override;

    [[nodiscard]] MessageSettingView* messageSettingView();
    [[nodiscard]] SettingSwitchCellView* locationCellView();
    [[nodiscard]] SettingSwitchCellView* saveModeCellView();
    [[nodiscard]] SettingNormalCellView* clearCacheCellView();
    [[nodiscard]] SettingNormalCellView* diagnoseNetworkCellView();

    void handleMessageSetting();
    void handleClearCache();
    void handleDiagnoseNetwork();

private:
    [[nodiscard]] SettingNormalCellView* makeNormalCellView(const char* title,
                                                            void (SettingViewController::*action)());

    MessageSettingView* _messageSettingView = nullptr;
    SettingSwitchCellView* _locationCellView = nullptr;
    SettingSwitchCellView* _saveModeCellView = nullptr;
    SettingNormalCellView* _clearCacheCellView = nullptr;
    SettingNormalCellView* _diagnoseNetworkCellView = nullptr;
    bool _didSetupConstraints = false;
};

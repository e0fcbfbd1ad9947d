#pragma once

#include "platform/ui/core/view_controller.h"
#include "service/api_model.h"

#include <QPointer>
#include <QVariantMap>

namespace ui {
class Label;
}
class MyWalletCellView;
class MyWalletProfileView;

// "我的钱包": the user's name, level and phone, the balance and the gold coins as
// "/wallet/getMyWallet" answers them once the view loads, and a notice on earning gold coins.
// "交易记录" opens the transaction records.
class MyWalletViewController : public ui::ViewController {
    Q_OBJECT

public:
    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] MyWalletProfileView* profileView();
    [[nodiscard]] MyWalletCellView* remainCellView();
    [[nodiscard]] MyWalletCellView* goldCellView();
    [[nodiscard]] ui::Label* mentionLabel();

    void handleMyWalletWithInfoDict(const QVariant& reply);
    void updateProfileViewWithUserInfo(const QVariantMap& userInfo);
    void updateCellViewWithWalletInfo(const QVariantMap& walletInfo);
    void handleDealRecord();

private:
    QPointer<MyWalletProfileView> _profileView;
    QPointer<MyWalletCellView> _remainCellView;
    QPointer<MyWalletCellView> _goldCellView;
    QPointer<ui::Label> _mentionLabel;
    APIModel _apiModel;
    bool _didSetupConstraints = false;
};

/*
 * Runs the wallet screen. loadView stacks the lazily created profile block, balance row, gold row
 * and notice on a root view, and updateViewConstraints chains them down from the top layout guide
 * once. viewDidLoad requests the wallet behind a progress overlay only when stored user info
 * exists. handleMyWalletWithInfoDict fills the profile and both rows from the reply and passes the
 * balance to StoredBalance. The right bar button pushes the transaction-record screen.
 */
#include "orders/my_wallet_view_controller.h"

#include "orders/my_wallet_deal_record_view_controller.h"
#include "orders/my_wallet_views.h"
#include "orders/orders_style.h"
#include "orders/stored_balance.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/while_view_loaded.h"
#include "service/service_reply.h"
#include "widgets/money_text.h"
#include "widgets/prompt_alert.h"

namespace {

// A one-point gap between blocks, so the page background shows as a thin line between the white
// blocks.
constexpr double kGap = 1;
// The notice sits 12 points below the gold row and 8 points in from each side.
constexpr double kMentionTop = 12;
constexpr double kMentionInset = 8;
constexpr double kMentionFontSize = 12;
constexpr auto kMention = "温馨提示：每次成功交易后，可得到5个金币，系统将自动累加；累计到10000个金币后，将获"
                          "得Quellary送出的精美礼品一份。";

} // namespace

void MyWalletViewController::loadView() {
    auto* root = new ui::View(ui::Screen::mainScreen().bounds());
    root->setBackgroundColor(OrdersStyle::pageBackground());
    for (ui::View* view :
         std::initializer_list<ui::View*>{profileView(), remainCellView(), goldCellView(), mentionLabel()}) {
        root->addSubview(view);
    }
    setView(root);
}

void MyWalletViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("我的钱包"));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::withTitle(QStringLiteral("交易记录"), [this] { handleDealRecord(); }));
    const std::optional<QVariantMap> userInfo = _apiModel.loadUserInfo();
    // Without stored user info no request is made, and the profile and amounts are never filled.
    if (!userInfo) {
        return;
    }
    // The endpoint is chosen first; the access token is then set as its only parameter.
    _apiModel.APIGetMyWallet();
    _apiModel.setParameters(
        {{QStringLiteral("access_token"), userInfo->value(QStringLiteral("accessToken"))}});
    ui::ProgressOverlay::showOnView(view(), true);
    _apiModel.startFetchingFromServerWithHandler(
        ui::whileViewLoaded(this, ui::Hold::Strongly, &MyWalletViewController::handleMyWalletWithInfoDict));
}

void MyWalletViewController::handleMyWalletWithInfoDict(const QVariant& reply) {
    // Hidden before the success check, so a failed reply also clears the overlay.
    ui::ProgressOverlay::hideAllForView(view(), true);
    const QVariantMap info = foundation::mapValue(reply);
    // On failure only the server's message is shown; nothing is filled or stored.
    if (!ServiceReply::isSuccess(info)) {
        showPromptAlert(ServiceReply::message(info));
        return;
    }
    // Read once and used both for the two rows and for the stored balance, so both see the same
    // value.
    const QVariantMap walletInfo = foundation::mapValue(info.value(QStringLiteral("wallet_info")));
    updateProfileViewWithUserInfo(foundation::mapValue(info.value(QStringLiteral("user_info"))));
    updateCellViewWithWalletInfo(walletInfo);
    // The raw balance value from the reply, not the formatted text, goes to StoredBalance together
    // with the API model.
    StoredBalance::storeWalletBalance(_apiModel, walletInfo.value(QStringLiteral("balance")));
}

void MyWalletViewController::updateProfileViewWithUserInfo(const QVariantMap& userInfo) {
    profileView()->nameLabel()->setText(foundation::textOf(userInfo.value(QStringLiteral("name"))));
    // The level is formatted by MoneyText::count and followed by "级".
    profileView()->levelLabel()->setText(
        MoneyText::inFormat("%1级", MoneyText::count(userInfo.value(QStringLiteral("level")))));
    profileView()->phoneLabel()->setText(foundation::textOf(userInfo.value(QStringLiteral("phone"))));
}

void MyWalletViewController::updateCellViewWithWalletInfo(const QVariantMap& walletInfo) {
    // The balance goes through centsAsYuan before "元" is appended; the gold value uses count and
    // has no unit.
    remainCellView()->moneyLabel()->setText(
        MoneyText::inFormat("%1元", MoneyText::centsAsYuan(walletInfo.value(QStringLiteral("balance")))));
    goldCellView()->moneyLabel()->setText(MoneyText::count(walletInfo.value(QStringLiteral("gold"))));
}

void MyWalletViewController::handleDealRecord() {
    // Outside a navigation controller the button does nothing.
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(ui::ViewController::create<MyWalletDealRecordViewController>(), true);
    }
}

MyWalletProfileView* MyWalletViewController::profileView() {
    if (!_profileView) {
        _profileView = new MyWalletProfileView;
        _profileView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _profileView;
}

MyWalletCellView* MyWalletViewController::remainCellView() {
    if (!_remainCellView) {
        _remainCellView = new MyWalletCellView;
        // Row titles are set once at creation; replies change only the value labels.
        _remainCellView->nameLabel()->setText(QStringLiteral("余额"));
        _remainCellView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _remainCellView;
}

MyWalletCellView* MyWalletViewController::goldCellView() {
    if (!_goldCellView) {
        _goldCellView = new MyWalletCellView;
        _goldCellView->nameLabel()->setText(QStringLiteral("金币数"));
        _goldCellView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _goldCellView;
}

ui::Label* MyWalletViewController::mentionLabel() {
    if (!_mentionLabel) {
        _mentionLabel = new ui::Label;
        _mentionLabel->setFont(OrdersStyle::font(kMentionFontSize));
        _mentionLabel->setTextColor(OrdersStyle::gray());
        // Zero lines lets the notice wrap onto as many lines as its width needs.
        _mentionLabel->setNumberOfLines(0);
        _mentionLabel->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
        _mentionLabel->setText(QString::fromUtf8(kMention));
        _mentionLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _mentionLabel;
}

void MyWalletViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        // The previous block in the chain; it is null only for the profile block, which is pinned
        // to the top layout guide instead.
        ui::View* above = nullptr;
        for (ui::View* block :
             std::initializer_list<ui::View*>{profileView(), remainCellView(), goldCellView()}) {
            // above is captured by value, so each lambda sees the block placed before it, not the
            // one assigned afterwards.
            ui::makeConstraints(block, [this, above](ui::ConstraintMaker& make) {
                if (above) {
                    make.top.equalTo(above->bottom()).offset(kGap);
                } else {
                    make.top.equalTo(topLayoutGuide()->bottom()).offset(kGap);
                }
                // Only the top and the sides are set: each block's height comes from its own
                // internal constraints.
                make.leading.equalTo(view());
                make.trailing.equalTo(view());
            });
            above = block;
        }
        // No bottom edge is pinned; the notice's height comes from its wrapped text.
        ui::makeConstraints(mentionLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(goldCellView()->bottom()).offset(kMentionTop);
            make.leading.equalTo(view()).offset(kMentionInset);
            make.trailing.equalTo(view()).offset(-kMentionInset);
        });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}

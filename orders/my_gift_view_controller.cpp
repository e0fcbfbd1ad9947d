/*
 * Lists the signed-in user's gifts: on load it fixes the current date from the shared clock and
 * fetches the captcha list with the stored access token behind a progress overlay. A successful
 * reply replaces the list and reloads the table, a failure shows the server's message. Each row
 * shows a product with its valid-until day, and is marked expired when the fixed date is past the
 * product's post_time. A tap pushes the bill detail screen with the item's order id, product id
 * and status. A two-line notice sits above the table.
 */
#include "orders/my_gift_view_controller.h"

#include "orders/bill_detail_view_controller.h"
#include "orders/my_gift_views.h"
#include "orders/orders_style.h"
#include "platform/foundation/date_format.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/while_view_loaded.h"
#include "platform/ui/lists/image_loading.h"
#include "service/service_reply.h"
#include "widgets/orange_button_view.h"
#include "widgets/prompt_alert.h"

#include <QUrl>

namespace {

constexpr double kRowHeight = 110;
constexpr double kMentionTop = 8;
constexpr double kMentionInset = 8;
constexpr double kTableTop = 4;
constexpr double kMentionFontSize = 12;
constexpr auto kMention = "温馨提示：每个用户对于同一款赠品仅限领取一次，切勿多次领取！";

// One clock is shared by every instance of the screen; it starts empty.
MyGiftViewController::Clock& openingClock() {
    static MyGiftViewController::Clock current;
    return current;
}

} // namespace

void MyGiftViewController::setClock(Clock clock) {
    // Applies to screens loaded after the call; an empty clock makes viewDidLoad use the current
    // time.
    openingClock() = std::move(clock);
}

void MyGiftViewController::loadView() {
    auto* root = new ui::View(ui::Screen::mainScreen().bounds());
    root->setBackgroundColor(OrdersStyle::giftBackground());
    root->addSubview(mentionLabel());
    root->addSubview(tableView());
    setView(root);
}

void MyGiftViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("我的赠品"));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    // The date is read once, so a gift whose time passes while the screen is open keeps its look
    // until the screen loads again.
    _currentDate = openingClock() ? openingClock()() : QDateTime::currentDateTime();
    tableView()->registerClassForCellReuseIdentifier<MyGiftTableViewCell>(QLatin1String(kCellIdentifier));
    tableView()->setDataSource(this);
    tableView()->setDelegate(this);
    startFetchingCaptchaListFromServer();
}

void MyGiftViewController::startFetchingCaptchaListFromServer() {
    const std::optional<QVariantMap> userInfo = _apiModel.loadUserInfo();
    if (!userInfo) {
        // Without stored user info no request is made and no overlay is shown.
        return;
    }
    _apiModel.APIGetCaptchaList();
    // The access_token parameter comes from the stored accessToken.
    _apiModel.setParameters(
        {{QStringLiteral("access_token"), userInfo->value(QStringLiteral("accessToken"))}});
    // The overlay stays up until the reply handler hides it.
    ui::ProgressOverlay::showOnView(view(), true);
    _apiModel.startFetchingFromServerWithHandler(
        ui::whileViewLoaded(this, ui::Hold::Strongly, &MyGiftViewController::handleCaptchaListWithInfoDict));
}

void MyGiftViewController::handleCaptchaListWithInfoDict(const QVariant& reply) {
    // The overlay is hidden first, whatever the reply holds.
    ui::ProgressOverlay::hideAllForView(view(), true);
    const QVariantMap info = foundation::mapValue(reply);
    if (!ServiceReply::isSuccess(info)) {
        // On failure the server's message is shown and the list stays as it was.
        showPromptAlert(ServiceReply::message(info));
        return;
    }
    const QVariant list = info.value(QStringLiteral("captcha_list"));
    if (foundation::isNull(list)) {
        // A null list leaves the table as it was.
        return;
    }
    _giftArray = foundation::listValue(list);
    tableView()->reloadData();
}

int MyGiftViewController::numberOfSectionsInTableView(ui::TableView* /*tableView*/) {
    return 1;
}

int MyGiftViewController::tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/, int /*section*/) {
    // Before any list arrives there are no rows, so the row methods below read _giftArray only
    // after it is set.
    return _giftArray ? int(_giftArray->size()) : 0;
}

ui::TableViewCell* MyGiftViewController::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                        const ui::IndexPath& indexPath) {
    auto* cell = static_cast<MyGiftTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(kCellIdentifier)));
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const QVariantMap item = foundation::mapValue(_giftArray->at(indexPath.row));
    const QVariantMap product = foundation::mapValue(item.value(QStringLiteral("product_info")));
    // post_time is read as seconds since 1970 and becomes the gift's deadline.
    const QDateTime deadline = foundation::DateFormatter::dateWithTimeIntervalSince1970(
        foundation::doubleValue(product.value(QStringLiteral("post_time"))));
    // Only a date strictly after the deadline marks the gift expired; at the deadline itself it is
    // still valid.
    if (_currentDate > deadline) {
        // Both branches set the dark background and expire image, since a reused cell may carry
        // the other state.
        cell->showBlackBackgroundView();
        cell->showExpireImage();
    } else {
        cell->hideExpireImage();
        cell->hideBlackBackgroundView();
    }
    ui::setImageWithURL(cell->mainImageView(),
                        QUrl(foundation::textOf(product.value(QStringLiteral("index_pic_url")))));
    cell->titleLabel()->setText(foundation::textOf(product.value(QStringLiteral("name"))));
    cell->contentLabel()->setText(foundation::textOf(product.value(QStringLiteral("shop_name"))));
    cell->wayButtonView()->orangeButton()->setTitleForState(QStringLiteral("到店领取"),
                                                            ui::ControlStateNormal);
    // The deadline is shown as a yyyy-MM-dd day in the "有效期至%1" text.
    cell->effectTimeLabel()->setText(
        QStringLiteral("有效期至%1")
            .arg(foundation::DateFormatter(QStringLiteral("yyyy-MM-dd")).stringFromDate(deadline)));
    cell->setNeedsUpdateConstraints();
    cell->updateConstraintsIfNeeded();
    return cell;
}

double MyGiftViewController::tableViewHeightForRowAtIndexPath(ui::TableView* /*tableView*/,
                                                              const ui::IndexPath& /*indexPath*/) {
    return kRowHeight;
}

void MyGiftViewController::tableViewDidSelectRowAtIndexPath(ui::TableView* tableView,
                                                            const ui::IndexPath& indexPath) {
    const QVariantMap item = foundation::mapValue(_giftArray->at(indexPath.row));
    auto detail = ui::ViewController::create<BillDetailViewController>();
    detail->setOrderId(foundation::textOf(item.value(QStringLiteral("orderid"))));
    detail->setProductId(foundation::textOf(item.value(QStringLiteral("product_id"))));
    // The status is passed as an integer.
    detail->setOrderStatus(foundation::integerValue(item.value(QStringLiteral("status"))));
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(detail, true);
    }
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}

ui::Label* MyGiftViewController::mentionLabel() {
    if (!_mentionLabel) {
        _mentionLabel = new ui::Label;
        _mentionLabel->setFont(OrdersStyle::font(kMentionFontSize));
        _mentionLabel->setTextColor(OrdersStyle::gray());
        // The notice wraps by character over at most two lines.
        _mentionLabel->setNumberOfLines(2);
        _mentionLabel->setLineBreakMode(ui::LineBreakMode::CharWrapping);
        _mentionLabel->setText(QString::fromUtf8(kMention));
        _mentionLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _mentionLabel;
}

ui::TableView* MyGiftViewController::tableView() {
    if (!_tableView) {
        _tableView = new ui::TableView(ui::TableViewStyle::Plain);
        _tableView->setBackgroundColor(OrdersStyle::giftBackground());
        _tableView->setTableFooterView(new ui::View);
        _tableView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _tableView;
}

void MyGiftViewController::updateViewConstraints() {
    // The constraints are added once: the notice 8 points below the top layout guide with 8-point
    // side insets, and the table 4 points below it down to the bottom of the view.
    if (!_didSetupConstraints) {
        ui::makeConstraints(mentionLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(topLayoutGuide()->bottom()).offset(kMentionTop);
            make.leading.equalTo(view()).offset(kMentionInset);
            make.trailing.equalTo(view()).offset(-kMentionInset);
        });
        ui::makeConstraints(tableView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(mentionLabel()->bottom()).offset(kTableTop);
            make.leading.equalTo(view());
            make.trailing.equalTo(view());
            make.bottom.equalTo(view());
        });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}

/*
 * Lists the user's delivery addresses in a table, with a "新增收货地址" button under it. Each time the
 * screen appears it requests the list, stores address_list and reloads the table; the table's
 * data-source calls read their rows from that stored list. The button pushes the editor in
 * new-address mode, and selecting a row pushes it in change mode with that row's map. Coming back
 * from the editor therefore fetches the list again.
 */
#include "orders/cargo_receiver_view_controller.h"

#include "orders/cargo_receiver_editor_view_controller.h"
#include "orders/cargo_receiver_views.h"
#include "orders/orders_style.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/while_view_loaded.h"
#include "service/service_reply.h"
#include "widgets/orange_button_view.h"
#include "widgets/prompt_alert.h"

namespace {
// Fixed height for every address row.
constexpr double kRowHeight = 100;
constexpr double kButtonTop = 16;
constexpr QSizeF kButtonSize{200, 40};
constexpr double kButtonBottom = 40;
} // namespace

void CargoReceiverViewController::loadView() {
    auto* root = new ui::View(ui::Screen::mainScreen().bounds());
    root->setBackgroundColor(OrdersStyle::pageBackground());
    root->addSubview(tableView());
    root->addSubview(orangeButtonView());
    setView(root);
}

void CargoReceiverViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("收货人信息"));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    setAutomaticallyAdjustsScrollViewInsets(false);
    // Registering the cell class for the identifier is what lets tableViewCellForRowAtIndexPath
    // cast dequeued cells to CargoReceiverTableViewCell.
    tableView()->registerClassForCellReuseIdentifier<CargoReceiverTableViewCell>(
        QLatin1String(kCellIdentifier));
    tableView()->setDataSource(this);
    tableView()->setDelegate(this);
    orangeButtonView()->orangeButton()->addActionForControlEvents([this] { handleOrangeButton(); },
                                                                  ui::ControlEventTouchUpInside);
}

// Fetching here, not in viewDidLoad, refreshes the list each time the screen comes back, such as
// after the editor pops.
void CargoReceiverViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    startFetchingCargoReceiverInfoFromServer();
}

void CargoReceiverViewController::startFetchingCargoReceiverInfoFromServer() {
    const std::optional<QVariantMap> userInfo = _apiModel.loadUserInfo();
    // With no stored user info nothing is fetched, and the table keeps what it had.
    if (!userInfo) {
        return;
    }
    _apiModel.APIGetAddressList();
    _apiModel.setParameters(
        {{QStringLiteral("access_token"), userInfo->value(QStringLiteral("accessToken"))}});
    // Hidden again in handleReceivedInfoDictWithInfoDict, whatever the reply.
    ui::ProgressOverlay::showOnView(view(), true);
    _apiModel.startFetchingFromServerWithHandler(ui::whileViewLoaded(
        this, ui::Hold::Strongly, &CargoReceiverViewController::handleReceivedInfoDictWithInfoDict));
}

void CargoReceiverViewController::handleReceivedInfoDictWithInfoDict(const QVariant& reply) {
    ui::ProgressOverlay::hideAllForView(view(), true);
    const QVariantMap info = foundation::mapValue(reply);
    // On failure the previous list and table stay as they were.
    if (!ServiceReply::isSuccess(info)) {
        showPromptAlert(ServiceReply::message(info));
        return;
    }
    // Replaces the stored list as a whole, then the table asks for its rows again.
    _cargoReceiverArray = foundation::listValue(info.value(QStringLiteral("address_list")));
    tableView()->reloadData();
}

void CargoReceiverViewController::handleOrangeButton() {
    auto editor = ui::ViewController::create<CargoReceiverEditorViewController>();
    editor->setCargoReceiverEditorType(CargoReceiverEditorViewController::kNewAddress);
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(editor, true);
    }
}

int CargoReceiverViewController::numberOfSectionsInTableView(ui::TableView* /*tableView*/) {
    return 1;
}

int CargoReceiverViewController::tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/,
                                                                int /*section*/) {
    // Zero rows until the first successful reply sets the list.
    return _cargoReceiverArray ? int(_cargoReceiverArray->size()) : 0;
}

ui::TableViewCell*
CargoReceiverViewController::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                            const ui::IndexPath& indexPath) {
    auto* cell = static_cast<CargoReceiverTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(kCellIdentifier)));
    // The row index points into the same stored list whose size set the row count.
    const QVariantMap address = foundation::mapValue(_cargoReceiverArray->at(indexPath.row));
    cell->cargoReceiverNameLabel()->setText(foundation::textOf(address.value(QStringLiteral("name"))));
    cell->phoneLabel()->setText(foundation::textOf(address.value(QStringLiteral("phone"))));
    cell->addressLabel()->setText(foundation::textOf(address.value(QStringLiteral("address"))));
    cell->postcodeLabel()->setText(foundation::textOf(address.value(QStringLiteral("post"))));
    cell->setIsDefault(foundation::boolValue(address.value(QStringLiteral("is_default"))));
    // Constraints are updated right away, once the new texts and the default flag are in place,
    // rather than on a later pass.
    cell->setNeedsUpdateConstraints();
    cell->updateConstraintsIfNeeded();
    return cell;
}

double CargoReceiverViewController::tableViewHeightForRowAtIndexPath(ui::TableView* /*tableView*/,
                                                                     const ui::IndexPath& /*indexPath*/) {
    return kRowHeight;
}

void CargoReceiverViewController::tableViewDidSelectRowAtIndexPath(ui::TableView* tableView,
                                                                   const ui::IndexPath& indexPath) {
    auto editor = ui::ViewController::create<CargoReceiverEditorViewController>();
    editor->setCargoReceiverEditorType(CargoReceiverEditorViewController::kChangeAddress);
    // The row's map goes to the editor as it is; its id is sent back on save.
    editor->setCargoReceiverInfo(foundation::mapValue(_cargoReceiverArray->at(indexPath.row)));
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(editor, true);
    }
    // Deselected after the push, so the row is not left highlighted.
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}

ui::TableView* CargoReceiverViewController::tableView() {
    if (!_tableView) {
        _tableView = new ui::TableView(ui::TableViewStyle::Plain);
        _tableView->setBackgroundColor(OrdersStyle::pageBackground());
        _tableView->setTableFooterView(new ui::View);
        _tableView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _tableView;
}

OrangeButtonView* CargoReceiverViewController::orangeButtonView() {
    if (!_orangeButtonView) {
        _orangeButtonView = new OrangeButtonView;
        _orangeButtonView->orangeButton()->setTitleForState(QStringLiteral("新增收货地址"),
                                                            ui::ControlStateNormal);
        _orangeButtonView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _orangeButtonView;
}

void CargoReceiverViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(tableView(), [this](ui::ConstraintMaker& make) {
            // The table has no height of its own; it stretches from the layout guide down to 16
            // points above the button.
            make.top.equalTo(topLayoutGuide()->bottom());
            make.leading.equalTo(view());
            make.trailing.equalTo(view());
        });
        ui::makeConstraints(orangeButtonView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(tableView()->bottom()).offset(kButtonTop);
            make.centerX.equalTo(view());
            make.size.equalTo(kButtonSize);
            // With the button 40 high and 40 points from the bottom, the table ends 16 + 40 + 40 =
            // 96 points above the view's bottom edge.
            make.bottom.equalTo(view()).offset(-kButtonBottom);
        });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}

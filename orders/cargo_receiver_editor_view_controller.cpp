/*
 * Runs the address editor. loadView places the nine rows inside the scroll view's content view.
 * viewDidLoad fills the text rows from the given address when changing one, and makes the
 * controller their delegate. updateViewConstraints stacks the rows once. Tapping "保存" goes through
 * handleSaveCargoInfo, which checks the four texts, sets up the shared _apiModel and shows a
 * progress overlay; handleReceivedInfo hides the overlay and then either shows the server's
 * message or pops back. Every row is made lazily by its accessor, so whichever of these runs first
 * creates it.
 */
#include "orders/cargo_receiver_editor_view_controller.h"

#include "orders/cargo_receiver_editor_normal_cell_view.h"
#include "orders/cargo_receiver_editor_scroll_view.h"
#include "orders/cargo_receiver_views.h"
#include "orders/order_page.h"
#include "orders/orders_style.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/controls/responder.h"
#include "platform/ui/controls/tap_gesture_recognizer.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/while_view_loaded.h"
#include "platform/ui/lists/scroll_view.h"
#include "service/service_reply.h"
#include "widgets/gray_bg_text_field.h"
#include "widgets/orange_button_view.h"
#include "widgets/orange_check_box.h"
#include "widgets/prompt_alert.h"
#include "widgets/screen_layout.h"

namespace {

// These are the form's vertical metrics; together with the chain in updateViewConstraints they fix
// the content height.
constexpr double kFirstRowTop = 8;
constexpr double kRowHeight = 50;
constexpr double kRowGap = 1;
constexpr double kButtonTop = 20;
constexpr QSizeF kButtonSize{200, 40};
constexpr double kButtonBottom = 100;

} // namespace

void CargoReceiverEditorViewController::loadView() {
    auto* root = new ui::View(ui::Screen::mainScreen().bounds());
    root->setBackgroundColor(OrdersStyle::pageBackground());
    root->addSubview(scrollView());
    scrollView()->addSubview(contentView());
    // The rows are added in this order, the same order that updateViewConstraints stacks them in.
    for (ui::View* row : std::initializer_list<ui::View*>{
             nameCellView(), telephoneCellView(), provinceCellView(), cityCellView(), zoneCellView(),
             addressCellView(), postcodeCellView(), defaultAddressCellView(), saveButtonView()}) {
        contentView()->addSubview(row);
    }
    setView(root);
}

void CargoReceiverEditorViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("编辑收货人信息"));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    setAutomaticallyAdjustsScrollViewInsets(false);
    // Only in change mode are the fields filled; for a new address the rows keep whatever they
    // held when created.
    if (_cargoReceiverEditorType == kChangeAddress) {
        nameCellView()->textField()->setText(
            foundation::textOf(_cargoReceiverInfo.value(QStringLiteral("name"))));
        telephoneCellView()->textField()->setText(
            foundation::textOf(_cargoReceiverInfo.value(QStringLiteral("phone"))));
        addressCellView()->textField()->setText(
            foundation::textOf(_cargoReceiverInfo.value(QStringLiteral("address"))));
        postcodeCellView()->textField()->setText(
            foundation::textOf(_cargoReceiverInfo.value(QStringLiteral("post"))));
        OrangeCheckBox* box = defaultAddressCellView()->orangeCheckBox();
        // is_default is read as a boolean, and the box is asked to redraw so that it shows the
        // value.
        box->setSelected(foundation::boolValue(_cargoReceiverInfo.value(QStringLiteral("is_default"))));
        box->setNeedsDisplay();
    }
    // Only the four text rows get the controller as delegate, so textFieldShouldReturn handles the
    // return key for any of them.
    for (CargoReceiverEditorNormalCellView* row :
         {nameCellView(), telephoneCellView(), addressCellView(), postcodeCellView()}) {
        row->textField()->setDelegate(this);
    }
    // Once a tap on the form ends, editing ends for whichever field inside the scroll view is
    // active.
    auto* recognizer = new ui::TapGestureRecognizer([this](ui::TapGestureRecognizer* tap) {
        if (tap->state() == ui::GestureRecognizerState::Ended) {
            ui::Responder::endEditingIn(scrollView());
        }
    });
    recognizer->addToView(scrollView());
}

bool CargoReceiverEditorViewController::validateUserNamePhoneAddressPostWithErrorString(
    const QString& name, const QString& phone, const QString& address, const QString& post,
    QString* errorString) {
    // The pairs hold references to the arguments, and their order decides which message wins. With
    // the name filled and both phone and post empty, the result is "请输入联系电话".
    const std::pair<const QString&, const char*> checks[] = {
        {name, "请输入收件人姓名"}, {phone, "请输入联系电话"}, {address, "请输入地址"}, {post, "请输入邮编"}};
    for (const auto& [text, message] : checks) {
        // Only emptiness is checked; text made only of spaces passes.
        if (text.isEmpty()) {
            *errorString = QString::fromUtf8(message);
            return false;
        }
    }
    return true;
}

void CargoReceiverEditorViewController::handleSaveCargoInfo() {
    const QString name = nameCellView()->textField()->text();
    const QString phone = telephoneCellView()->textField()->text();
    const QString address = addressCellView()->textField()->text();
    const QString post = postcodeCellView()->textField()->text();
    QString errorString;
    if (!validateUserNamePhoneAddressPostWithErrorString(name, phone, address, post, &errorString)) {
        showPromptAlert(errorString);
        return;
    }
    const std::optional<QVariantMap> userInfo = _apiModel.loadUserInfo();
    // Without stored user info the save stops quietly: there is no alert and no request.
    if (!userInfo) {
        return;
    }
    QVariantMap parameters{
        {QStringLiteral("access_token"), userInfo->value(QStringLiteral("accessToken"))},
        {QStringLiteral("name"), name},
        {QStringLiteral("phone"), phone},
        {QStringLiteral("address"), address},
        {QStringLiteral("post"), post},
        {QStringLiteral("is_default"), defaultAddressCellView()->orangeCheckBox()->isSelected() ? 1 : 0},
    };
    // The endpoint call and the extra "id" go together; a new address sends no id.
    if (_cargoReceiverEditorType == kChangeAddress) {
        _apiModel.APIModifyAddress();
        // The id is sent exactly as it came in the address map that the list screen passed in.
        parameters.insert(QStringLiteral("id"), _cargoReceiverInfo.value(QStringLiteral("id")));
    } else {
        _apiModel.APIAddAddress();
    }
    _apiModel.setParameters(parameters);
    // Shown before the request starts; handleReceivedInfo hides it whatever the outcome.
    ui::ProgressOverlay::showOnView(view(), true);
    _apiModel.startFetchingFromServerWithHandler(ui::whileViewLoaded(
        this, ui::Hold::Strongly, &CargoReceiverEditorViewController::handleReceivedInfo));
}

void CargoReceiverEditorViewController::handleReceivedInfo(const QVariant& reply) {
    // Hidden before either branch, so both failure and success clear it.
    ui::ProgressOverlay::hideAllForView(view(), true);
    const QVariantMap info = foundation::mapValue(reply);
    // On failure the server's message is shown and the screen stays, with its fields as typed.
    if (!ServiceReply::isSuccess(info)) {
        showPromptAlert(ServiceReply::message(info));
        return;
    }
    // On success the controller pops itself; the list screen fetches again in its viewDidAppear.
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

bool CargoReceiverEditorViewController::textFieldShouldReturn(ui::TextField* textField) {
    // Resigning ends editing on return; no other field is given focus.
    textField->resignFirstResponder();
    return true;
}

CargoReceiverEditorScrollView* CargoReceiverEditorViewController::scrollView() {
    if (!_scrollView) {
        _scrollView = new CargoReceiverEditorScrollView;
        OrderPage::setUpScrollView(_scrollView);
        // Touches reach the rows at once instead of after the scroll view waits to see a drag,
        // which lets the check box flip at touch-down.
        _scrollView->setDelaysContentTouches(false);
    }
    return _scrollView;
}

ui::View* CargoReceiverEditorViewController::contentView() {
    if (!_contentView) {
        _contentView = OrderPage::makeContentView(OrdersStyle::pageBackground());
    }
    return _contentView;
}

// Rows come back ready for constraint layout; the title is read as UTF-8 text.
CargoReceiverEditorNormalCellView* CargoReceiverEditorViewController::makeTextRow(const char* title) {
    auto* row = new CargoReceiverEditorNormalCellView;
    row->textLabel()->setText(QString::fromUtf8(title));
    row->setTranslatesAutoresizingMaskIntoConstraints(false);
    return row;
}

CargoReceiverEditorZoneCellView* CargoReceiverEditorViewController::makeZoneRow(const char* zone,
                                                                                const char* sample) {
    auto* row = new CargoReceiverEditorZoneCellView;
    row->zoneLabel()->setText(QString::fromUtf8(zone));
    row->contentLabel()->setText(QString::fromUtf8(sample));
    row->setTranslatesAutoresizingMaskIntoConstraints(false);
    return row;
}

CargoReceiverEditorNormalCellView* CargoReceiverEditorViewController::nameCellView() {
    // Created on the first call and kept; the other row accessors work the same way, and a
    // QPointer field that has gone null leads to a fresh row.
    if (!_nameCellView) {
        _nameCellView = makeTextRow("收件人姓名");
    }
    return _nameCellView;
}

CargoReceiverEditorNormalCellView* CargoReceiverEditorViewController::telephoneCellView() {
    if (!_telephoneCellView) {
        _telephoneCellView = makeTextRow("联系电话");
    }
    return _telephoneCellView;
}

CargoReceiverEditorZoneCellView* CargoReceiverEditorViewController::provinceCellView() {
    if (!_provinceCellView) {
        _provinceCellView = makeZoneRow("省份", "江苏省");
    }
    return _provinceCellView;
}

CargoReceiverEditorZoneCellView* CargoReceiverEditorViewController::cityCellView() {
    if (!_cityCellView) {
        _cityCellView = makeZoneRow("城市", "南京市");
    }
    return _cityCellView;
}

CargoReceiverEditorZoneCellView* CargoReceiverEditorViewController::zoneCellView() {
    if (!_zoneCellView) {
        _zoneCellView = makeZoneRow("地区", "玄武区");
    }
    return _zoneCellView;
}

CargoReceiverEditorNormalCellView* CargoReceiverEditorViewController::addressCellView() {
    if (!_addressCellView) {
        _addressCellView = makeTextRow("地址");
    }
    return _addressCellView;
}

CargoReceiverEditorNormalCellView* CargoReceiverEditorViewController::postcodeCellView() {
    if (!_postcodeCellView) {
        _postcodeCellView = makeTextRow("邮编");
    }
    return _postcodeCellView;
}

CargoReceiverDefaultAddressCellView* CargoReceiverEditorViewController::defaultAddressCellView() {
    if (!_defaultAddressCellView) {
        _defaultAddressCellView = new CargoReceiverDefaultAddressCellView;
        _defaultAddressCellView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _defaultAddressCellView;
}

OrangeButtonView* CargoReceiverEditorViewController::saveButtonView() {
    if (!_saveButtonView) {
        _saveButtonView = new OrangeButtonView;
        _saveButtonView->orangeButton()->setTitleForState(QStringLiteral("保存"), ui::ControlStateNormal);
        // The tap action is attached once, when the button is first created.
        _saveButtonView->orangeButton()->addActionForControlEvents([this] { handleSaveCargoInfo(); },
                                                                   ui::ControlEventTouchUpInside);
        _saveButtonView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _saveButtonView;
}

void CargoReceiverEditorViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        // The scroll view fills the area below the top layout guide, and the content view is
        // pinned inside it.
        ScreenLayout::fillBelowTopLayoutGuide(this, scrollView());
        OrderPage::pinContentToScrollView(contentView(), scrollView());
        // Each row is tied to the one before it; the first has none and is pinned to the content's
        // top instead.
        ui::View* above = nullptr;
        for (ui::View* row : std::initializer_list<ui::View*>{
                 nameCellView(), telephoneCellView(), provinceCellView(), cityCellView(), zoneCellView(),
                 addressCellView(), postcodeCellView(), defaultAddressCellView()}) {
            // above is captured by value, so each closure keeps the row that came before it when
            // the closure was made.
            ui::makeConstraints(row, [this, above](ui::ConstraintMaker& make) {
                if (above) {
                    make.top.equalTo(above->bottom()).offset(kRowGap);
                } else {
                    make.top.equalTo(contentView()).offset(kFirstRowTop);
                }
                make.height.equalTo(kRowHeight);
                make.leading.equalTo(contentView());
                make.trailing.equalTo(contentView());
            });
            above = row;
        }
        // The button's bottom pin closes the chain, which gives the content a height of 8 + 8×50 +
        // 7×1 + 20 + 40 + 100 = 575 points.
        ui::makeConstraints(saveButtonView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(defaultAddressCellView()->bottom()).offset(kButtonTop);
            make.centerX.equalTo(contentView());
            make.size.equalTo(kButtonSize);
            make.bottom.equalTo(contentView()).offset(-kButtonBottom);
        });
        // Set once the chain is built, so later passes do not add it again.
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}

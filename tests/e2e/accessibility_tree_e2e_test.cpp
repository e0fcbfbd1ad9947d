// Every screen of the app against the demo service, its accessibility tree walked as the bus gets it
// (the same interfaces Qt's AT-SPI bridge reads): whatever a user can act on has a name and is
// announced as a control, a button does something, every toggle tells its state, every field has a
// name of its own, tells what was typed (a secret field nothing) and takes text set from outside, and
// the bus reads a screen in its order, top to bottom.

#include "account/change_login_password_view_controller.h"
#include "account/change_mobile_password_view_controller.h"
#include "account/change_user_name_view_controller.h"
#include "account/my_account_view_controller.h"
#include "account/new_find_password_reset_view_controller.h"
#include "account/new_find_password_view_controller.h"
#include "account/new_login_view_controller.h"
#include "account/new_register_detail_view_controller.h"
#include "account/new_register_view_controller.h"
#include "account/user_photo_view_controller.h"
#include "app/main_tab_bar_controller.h"
#include "app/push_notification_view_controller.h"
#include "app/welcome_view_controller.h"
#include "goods/city_list_view_controller.h"
#include "goods/concern_calendar_view_controller.h"
#include "goods/home_view_controller.h"
#include "goods/qr_code_scanner_view_controller.h"
#include "goods/snatch_detail_appraise_view.h"
#include "goods/snatch_detail_appraise_view_controller.h"
#include "goods/snatch_detail_blocks.h"
#include "goods/snatch_goods_detail_view_controller.h"
#include "goods/snatch_goods_view_controller.h"
#include "merchants/business_card_view_controller.h"
#include "merchants/business_detail_view_controller.h"
#include "merchants/business_recruit_detail_view_controller.h"
#include "merchants/business_recruit_detail_view_model.h"
#include "merchants/business_recruit_view_controller.h"
#include "merchants/found_detail_view_controller.h"
#include "merchants/found_view_controller.h"
#include "orders/bill_detail_view_controller.h"
#include "orders/cargo_receiver_editor_normal_cell_view.h"
#include "orders/cargo_receiver_editor_view_controller.h"
#include "orders/cargo_receiver_view_controller.h"
#include "orders/confirm_bill_view_controller.h"
#include "orders/input_security_view.h"
#include "orders/me_view_controller.h"
#include "orders/my_gift_view_controller.h"
#include "orders/my_wallet_deal_record_view_controller.h"
#include "orders/my_wallet_view_controller.h"
#include "orders/pay_password_view.h"
#include "orders/shopping_car_view_controller.h"
#include "orders/whole_bill_view_controller.h"
#include "platform/kits/screens/feedback_view_controller.h"
#include "platform/kits/secret/secret_store.h"
#include "platform/net/http/requests_in_flight.h"
#include "platform/net/images/image_loader.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/accessibility/modal_layer.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/controls/text_view.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/lists/switch.h"
#include "reviews/appraise_container_view_controller.h"
#include "reviews/appraise_detail_grade_view.h"
#include "reviews/appraise_detail_view_controller.h"
#include "reviews/appraise_detail_views.h"
#include "service/user_info_store.h"
#include "tests/support/demo/running_demo_service.h"
#include "tests/support/driver/driver.h"
#include "tests/support/driver/photo_library.h"
#include "widgets/check_box.h"
#include "widgets/gray_bg_text_field.h"
#include "widgets/input_text_field.h"
#include "widgets/me_notification_center.h"
#include "widgets/message_setting_view_controller.h"
#include "widgets/qr_code_generator_view_controller.h"
#include "widgets/setting_view_controller.h"

#include <QAccessible>
#include <QFile>
#include <QImage>
#include <QMetaEnum>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <typeinfo>
#include <vector>

using demo::testing::kDemoPassword;
using demo::testing::kDemoPhone;

namespace {

// ---- The walk ----

// What the bus shows of a node in a path: its role and name.
QString step(QAccessibleInterface* node) {
    // Looks the numeric role up in the Role enum of QAccessible's meta-object; a role with no key
    // gives an empty string. The result reads as `Role(Class) "Name"`: a push button over a
    // ui::Button named 确定 gives `PushButton(ui::Button) "确定"`.
    const QString role = QString::fromLatin1(
        QAccessible::staticMetaObject.enumerator(QAccessible::staticMetaObject.indexOfEnumerator("Role"))
            .valueToKey(node->role()));
    // An interface with no QObject behind it shows its role in place of a class name, so such a
    // node reads as its role twice.
    const QString kind =
        node->object() ? QString::fromLatin1(node->object()->metaObject()->className()) : role;
    // An empty name adds nothing, so unnamed nodes end at the closing parenthesis.
    const QString name = node->text(QAccessible::Name);
    return QStringLiteral("%1(%2)").arg(role, kind) +
           (name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(name));
}

// Counts as something a user can act on: any editable text, or any node offering at least one
// action other than SetFocus. A node whose only action is SetFocus does not count; one offering
// Press or Toggle does.
bool actsOnIt(QAccessibleInterface* node) {
    if (node->role() == QAccessible::EditableText) {
        return true;
    }
    // With no action interface there is nothing to act on, unless the role check above already
    // returned.
    QAccessibleActionInterface* actions = node->actionInterface();
    if (!actions) {
        return false;
    }
    const QStringList names = actions->actionNames();
    return std::any_of(names.begin(), names.end(), [](const QString& name) {
        return name != QAccessibleActionInterface::setFocusAction();
    });
}

// Checks only that Press is among the action names; whether the press does anything is not looked
// at here.
bool offersPress(QAccessibleInterface* node) {
    QAccessibleActionInterface* actions = node->actionInterface();
    return actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
}

// The roles a listener knows can be pressed.
bool isAnnouncedAsControl(QAccessible::Role role) {
    // check flags any node that offers Press with a role outside this list, such as StaticText or
    // Graphic.
    static const QList<QAccessible::Role> controls{
        QAccessible::PushButton, QAccessible::CheckBox, QAccessible::RadioButton, QAccessible::PageTab,
        QAccessible::ListItem,   QAccessible::MenuItem, QAccessible::Link};
    return controls.contains(role);
}

// On or off, for the views whose look says so; nullopt for the rest.
std::optional<bool> toggleState(QObject* object) {
    // The order matters: a Switch is read by isOn, a CheckBox by isSelected, and only then a
    // Button by its pictures. A null object fails every cast and gives nullopt.
    if (auto* control = qobject_cast<ui::Switch*>(object)) {
        return control->isOn();
    }
    if (auto* box = qobject_cast<CheckBox*>(object)) {
        return box->isSelected();
    }
    // A button whose picture changes when selected (a star, a follow mark).
    auto* button = qobject_cast<ui::Button*>(object);
    if (button) {
        // A button counts as a toggle only when it has a picture for the selected state that is
        // not the same pixmap as the normal one, compared by cacheKey. No selected picture, or the
        // same pixmap for both, gives nullopt and the button is not checked as a toggle.
        const QPixmap selected = button->imageForState(ui::ControlStateSelected);
        if (!selected.isNull() &&
            selected.cacheKey() != button->imageForState(ui::ControlStateNormal).cacheKey()) {
            return button->isSelected();
        }
    }
    return std::nullopt;
}

// What the field's text interface must read: what was typed; nothing of a secret.
std::optional<QString> typedText(QObject* object) {
    // Tested before the general text types, so a comment view must read back what its getText
    // returns.
    if (auto* comment = qobject_cast<AppraiseDetailCommentTextView*>(object)) {
        return comment->getText();
    }
    if (auto* field = qobject_cast<ui::TextField*>(object)) {
        // A secure field must read as an empty string, so any typed character showing through the
        // text interface is reported by checkField.
        return field->isSecureTextEntry() ? QString() : field->text();
    }
    if (auto* textView = qobject_cast<ui::TextView*>(object)) {
        return textView->text();
    }
    return std::nullopt;
}

// Used to require passwordEdit exactly on secure text fields, in both directions.
bool isSecureField(QObject* object) {
    auto* field = qobject_cast<ui::TextField*>(object);
    return field && field->isSecureTextEntry();
}

// Runs four field rules on one EditableText node and appends each broken one as "path: reason".
void checkField(QAccessibleInterface* node, const QString& path, QStringList& faults) {
    const QString name = node->text(QAccessible::Name).trimmed();
    QAccessibleTextInterface* text = node->textInterface();
    // Reads the whole text from 0 to characterCount; a node with no text interface reads as empty,
    // which then differs from any non-empty typed text.
    const QString read = text ? text->text(0, text->characterCount()) : QString();
    // Only for objects typedText knows. With "李小鱼" typed and an empty read this adds `reads ""
    // with "李小鱼" typed`.
    if (const std::optional<QString> typed = typedText(node->object()); typed && read != *typed) {
        faults << path + QStringLiteral(": reads \"%1\" with \"%2\" typed").arg(read, *typed);
    }
    // An empty field is exempt; a field that reads "123" and is also named "123" is reported.
    if (!read.isEmpty() && name == read) {
        faults << path + QStringLiteral(": named by its own text");
    }
    // A node announced as editable must also offer the editable text interface, so its text can be
    // set from outside.
    if (node->state().editable && !node->editableTextInterface()) {
        faults << path + QStringLiteral(": its text cannot be set");
    }
    // Compares the object's secure entry with the passwordEdit state, so a secret field not marked
    // and a plain field marked as secret are both faults.
    if (isSecureField(node->object()) != bool(node->state().passwordEdit)) {
        faults << path + QStringLiteral(": a secret field not told as one, or the other way round");
    }
}

// Applies every per-node rule to one node; it never stops early, so a single node can add several
// faults.
void check(QAccessibleInterface* node, const QString& path, QStringList& faults) {
    const QString name = node->text(QAccessible::Name).trimmed();
    const QAccessible::State state = node->state();
    // Covers buttons, toggles and fields alike, since actsOnIt counts editable text and any action
    // besides SetFocus.
    if (actsOnIt(node) && name.isEmpty()) {
        faults << path + QStringLiteral(": no name");
    }
    // Disabled buttons are exempt, so a button that does nothing yet must be told as disabled.
    if (node->role() == QAccessible::PushButton && !state.disabled && !actsOnIt(node)) {
        faults << path + QStringLiteral(": a button that does nothing");
    }
    // A pressable node must carry one of the roles from isAnnouncedAsControl.
    if (offersPress(node) && !isAnnouncedAsControl(node->role())) {
        faults << path + QStringLiteral(": offers Press but is not announced as a control");
    }
    // For a view that looks like a toggle, the bus must tell its state through checkable/checked
    // or selectable/selected; when both are set, checkable wins. A switch that is on but told
    // checkable and not checked gives "tells off while on".
    if (const std::optional<bool> on = toggleState(node->object())) {
        if (!state.checkable && !state.selectable) {
            faults << path + QStringLiteral(": a toggle that tells no state");
        } else if ((state.checkable ? bool(state.checked) : bool(state.selected)) != *on) {
            // The first placeholder is what the bus tells, the opposite of the real state since
            // they differ; the second is the real state.
            faults << path +
                          QStringLiteral(": tells %1 while %2").arg(*on ? "off" : "on", *on ? "on" : "off");
        }
    }
    if (node->role() == QAccessible::EditableText) {
        checkField(node, path, faults);
    }
    // Views that ui::isModalLayer reports must be told as a Dialog or AlertMessage and also carry
    // the modal state; either one missing is a fault.
    const auto* layer = qobject_cast<const ui::View*>(node->object());
    if (layer && ui::isModalLayer(layer) &&
        (!QList{QAccessible::Dialog, QAccessible::AlertMessage}.contains(node->role()) || !state.modal)) {
        faults << path + QStringLiteral(": holds the keyboard but is no modal dialog or alert");
    }
}

// Null, invalid and invisible nodes all count as not shown; in walk this also skips the node's
// whole subtree.
bool isShown(QAccessibleInterface* node) {
    return node && node->isValid() && !node->state().invisible;
}

// Read top to bottom, a line left to right: a child wholly above the one read before it, or on
// its line and wholly left of it, is read out of order.
bool readsBefore(const QRect& later, const QRect& earlier) {
    // QRect's bottom and top are inclusive, so a later child ending one pixel above the earlier
    // one's top is already out of order.
    if (later.bottom() < earlier.top()) {
        return true;
    }
    // Same line means each rectangle's vertical centre lies within the other's vertical span. For
    // earlier (0,0,100,40), centre y 19, and later (120,10,50,20), spanning 10 to 29 with centre
    // 19, both hold.
    const bool sameLine = later.top() <= earlier.center().y() && earlier.center().y() <= later.bottom() &&
                          earlier.top() <= later.center().y() && later.center().y() <= earlier.bottom();
    // On one line only a later child wholly left of the earlier one is out of order: later at x
    // -60 with width 50 ends at -11, left of 0, and is flagged; overlap or a later child further
    // right is not.
    return sameLine && later.right() < earlier.left();
}

// Keeps each shown node with its printed path, so the checks that need the whole window can report
// where a node sits.
struct Walked {
    QAccessibleInterface* node;
    QString path;
};

// Walks depth first, recording and checking every shown node; it stops below depth 64, so even a
// tree that leads back into itself ends.
void walk(QAccessibleInterface* node, const QString& path, QList<Walked>& walked, QStringList& faults,
          int depth = 0) {
    if (!isShown(node) || depth > 64) {
        return;
    }
    // Recorded before its children, so walked lists nodes in the order the bus reads them.
    walked.append({node, path});
    check(node, path, faults);
    // Holds the rectangle of the last shown sibling with an area; order is compared only between
    // such siblings, never across levels.
    std::optional<QRect> previous;
    for (int index = 0; index < node->childCount(); ++index) {
        QAccessibleInterface* child = node->child(index);
        if (!isShown(child)) {
            continue;
        }
        const QString childPath = path + QStringLiteral(" > ") + step(child);
        const QRect rect = child->rect();
        // A child with an empty rectangle is neither flagged nor used as the next comparison
        // point.
        if (!rect.isEmpty()) {
            if (previous && readsBefore(rect, *previous)) {
                faults << childPath + QStringLiteral(": read after what is below or right of it");
            }
            previous = rect;
        }
        // A child read out of order is still walked and checked.
        walk(child, childPath, walked, faults, depth + 1);
    }
}

// A field is named by its own label or placeholder, never by the button beside it.
void checkFieldsAgainstButtons(const QList<Walked>& walked, QStringList& faults) {
    // Names of every push button in the window are gathered first; an unnamed button adds an empty
    // name, so an unnamed field is then also reported here.
    QStringList buttonNames;
    for (const Walked& each : walked) {
        if (each.node->role() == QAccessible::PushButton) {
            buttonNames << each.node->text(QAccessible::Name).trimmed();
        }
    }
    // The second pass runs after all names are known, so a button read after the field still
    // counts.
    for (const Walked& each : walked) {
        const QString name = each.node->text(QAccessible::Name).trimmed();
        if (each.node->role() == QAccessible::EditableText && buttonNames.contains(name)) {
            faults << each.path + QStringLiteral(": named after a button");
        }
    }
}

// Gathers every fault under the window: per-node and reading-order faults from walk, then the
// field-against-button rule over all walked nodes.
QStringList faultsUnder(QWidget* window) {
    QStringList faults;
    QList<Walked> walked;
    // When the root is not shown, walk returns at once, so the only fault is this one.
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    if (!isShown(root)) {
        faults << step(root) + QStringLiteral(": the window does not show, so nothing in it does");
    }
    // Each path starts from the window's own step, with " > " between levels.
    walk(root, step(root), walked, faults);
    checkFieldsAgainstButtons(walked, faults);
    return faults;
}

// ---- The screens ----

// Lets the screen's requests and pictures arrive.
void settleRequests() {
    // Settles, waits until no HTTP request and no picture load is in flight, then settles again so
    // views filled by the late responses are laid out before the tree is read. A timeout only
    // records a failure; the test goes on.
    driver::settle();
    EXPECT_TRUE(driver::waitFor(
        [] { return net::requestsInFlight() == 0 && net::ImageLoader::shared().loadsInFlight() == 0; }));
    driver::settle();
}

// Gives the picture the review editor picks from the photo library: a 120×90 image of one colour,
// written once and reused by later calls.
QString photoFile() {
    // Static, so the folder lives until the program ends and QTemporaryDir then removes it with
    // the picture.
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.png"));
    if (!QFile::exists(path)) {
        QImage image(120, 90, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(path, "PNG");
    }
    return path;
}

// Where the screen shows: alone in the window, or pushed on a navigation.
enum class Shown { Root, Pushed };

// One row of the screens table: a name that also names its test, how the screen is made, an
// optional step done on it once shown, and where it shows.
struct Screen {
    const char* name;
    std::function<ui::ViewControllerPtr()> make;
    // What the user does on the shown screen before its tree is read.
    std::function<void(ui::ViewController& screen, ui::Window& window)> open;
    // By default the screen is pushed onto a navigation controller over an empty screen.
    Shown shown = Shown::Pushed;
};

// Creates the screen and runs the optional setUp on it before show puts it in a window, so ids and
// data are in place from the first layout.
template <class Kind> ui::ViewControllerPtr make(const std::function<void(Kind&)>& setUp = {}) {
    auto made = ui::ViewController::create<Kind>();
    if (setUp) {
        setUp(*made);
    }
    return made;
}

// A dynamic_cast to a reference throws std::bad_cast when the screen is of another type, which
// gtest reports as an exception in the test.
template <class Kind> Kind& as(ui::ViewController& screen) {
    return dynamic_cast<Kind&>(screen);
}

// The product used by the detail, review, order detail and order confirmation screens.
constexpr auto kProductId = "1001";
// A product whose snatch starts in an hour.
constexpr auto kUpcomingProductId = "1003";

// Given to the order confirmation screens; product_id carries the same product as kProductId, as a
// number.
QVariantMap trigger() {
    return {{"status", 10000},  {"name", "双人麻辣火锅套餐"}, {"price", 99},
            {"old_price", 228}, {"product_id", 1001},         {"count", 1}};
}

// Built once on first call; the order sets each screen's test index, and MeaningfulNames finds
// rows by name, taking the first match.
const std::vector<Screen>& screens() {
    static const std::vector<Screen> table{
        {"WelcomePages", [] { return make<WelcomeViewController>(); }, {}, Shown::Root},
        {"Tabs", [] { return make<MainTabBarController>(); }, {}, Shown::Root},
        {"MeTab", [] { return make<MainTabBarController>(); },
         [](ui::ViewController& tabs, ui::Window&) { as<MainTabBarController>(tabs).setSelectedIndex(3); },
         Shown::Root},
        {"Home", [] { return make<HomeViewController>(); }},
        {"GoodsList", [] { return make<SnatchGoodsViewController>(); }},
        {"CategoryMenu", [] { return make<SnatchGoodsViewController>(); },
         [](ui::ViewController& list, ui::Window&) {
             // The CategoryMenu rows of meaningfulNodes expect a Dialog named 全部分类 to be up after
             // this step.
             as<SnatchGoodsViewController>(list).handleFilterViewLeft();
         }},
        {"CityMenu", [] { return make<SnatchGoodsViewController>(); },
         [](ui::ViewController& list, ui::Window&) {
             // The CityMenu row of meaningfulNodes expects a Dialog named 全省 to be up after this
             // step.
             as<SnatchGoodsViewController>(list).handleFilterViewMiddle();
         }},
        {"GoodsDetail",
         [] {
             // The product id is set before the page is shown.
             return make<SnatchGoodsDetailViewController>([](auto& page) { page.setProductId(kProductId); });
         }},
        {"ShakeCard",
         [] {
             return make<SnatchGoodsDetailViewController>([](auto& page) { page.setProductId(kProductId); });
         },
         [](ui::ViewController& page, ui::Window&) {
             // Taps the snatch button as a user would, then expects the hand-shake view; a failed
             // expectation is recorded but the tree is still read.
             driver::tap(as<SnatchGoodsDetailViewController>(page).snatchView()->snatchButton());
             EXPECT_TRUE(as<SnatchGoodsDetailViewController>(page).isHandShakeViewShown());
         }},
        {"WinCard",
         [] {
             return make<SnatchGoodsDetailViewController>([](auto& page) { page.setProductId(kProductId); });
         },
         [](ui::ViewController& page, ui::Window&) {
             // Puts the success view up directly, without going through a snatch.
             as<SnatchGoodsDetailViewController>(page).addHandShakeSuccessViewToSuperview();
         }},
        {"UpcomingDetail",
         [] {
             // Same detail screen as UpcomingDetail, for the product whose snatch has not begun.
             return make<SnatchGoodsDetailViewController>(
                 [](auto& page) { page.setProductId(kUpcomingProductId); });
         }},
        // Signed out, a tap on the snatch button opens the login before the start too.
        {"UpcomingDetailSignedOut",
         [] {
             // The page is made while SetUp's sign-in still holds; removing the stored user info
             // once it shows is what makes it signed out.
             return make<SnatchGoodsDetailViewController>(
                 [](auto& page) { page.setProductId(kUpcomingProductId); });
         },
         [](ui::ViewController&, ui::Window&) { QFile::remove(UserInfoStore::path()); }},
        {"ProductReviews",
         [] {
             // Reviews of the same product as GoodsDetail.
             return make<SnatchDetailAppraiseViewController>(
                 [](auto& list) { list.setProductId(kProductId); });
         }},
        {"FollowCalendar", [] { return make<ConcernCalendarViewController>(); }},
        {"CityList", [] { return make<CityListViewController>(); }},
        {"QRScanner", [] { return make<QRCodeScannerViewController>(); }},
        {"Me", [] { return make<MeViewController>(); }},
        {"MyAccount", [] { return make<MyAccountViewController>(); }},
        {"Login", [] { return make<NewLoginViewController>(); }},
        {"LoginAlert", [] { return make<NewLoginViewController>(); },
         [](ui::ViewController& login, ui::Window&) {
             // Taps login with nothing typed in this screen's own fields and expects an alert to
             // be up; the LoginAlert rows of meaningfulNodes read that alert and the field it
             // covers.
             driver::tap(as<NewLoginViewController>(login).loginButton());
             EXPECT_NE(driver::visibleAlert(), nullptr);
         }},
        {"Registration", [] { return make<NewRegisterViewController>(); }},
        {"RegistrationDetail", [] { return make<NewRegisterDetailViewController>(); }},
        {"PasswordRecovery", [] { return make<NewFindPasswordViewController>(); }},
        {"PasswordReset", [] { return make<NewFindPasswordResetViewController>(); }},
        {"ChangePassword", [] { return make<ChangeLoginPasswordViewController>(); }},
        {"ChangePaymentPassword", [] { return make<ChangeMobilePasswordViewController>(); }},
        {"ChangeNickname", [] { return make<ChangeUserNameViewController>(); }},
        {"Avatar", [] { return make<UserPhotoViewController>(); }},
        {"Album", [] { return make<UserPhotoViewController>(); },
         [](ui::ViewController& avatar, ui::Window& window) {
             // Tapping the avatar picture opens the album; the wait succeeds once an AlbumView
             // exists anywhere under the window.
             driver::tap(as<UserPhotoViewController>(avatar).userPhotoImageView());
             EXPECT_TRUE(
                 driver::waitFor([&window] { return window.findChild<kits::AlbumView*>() != nullptr; }));
         }},
        {"OrderList", [] { return make<WholeBillViewController>(); }},
        {"OrderDetail",
         [] {
             // Both an order id and a product id are set before the detail is shown.
             return make<BillDetailViewController>([](auto& detail) {
                 detail.setOrderId("QL2026000101");
                 detail.setProductId(kProductId);
             });
         }},
        {"OrderConfirmation",
         [] {
             return make<ConfirmBillViewController>(
                 [](auto& confirm) { confirm.setTriggerInfoDict(trigger()); });
         },
         [](ui::ViewController& shown, ui::Window&) {
             // Typing a name gives the field text, so checkField compares what its text interface
             // reads with what was typed.
             driver::typeText(as<ConfirmBillViewController>(shown).nameCellView()->textField(), "李小鱼");
         }},
        {"PaymentPad",
         [] {
             return make<ConfirmBillViewController>(
                 [](auto& confirm) { confirm.setTriggerInfoDict(trigger()); });
         },
         [](ui::ViewController& shown, ui::Window&) {
             // Puts the payment pad over the confirmation screen's view, settles so it shows, then
             // types six digits into its secure field; checkField then needs the field to read
             // empty and be marked as a secret.
             auto& confirm = as<ConfirmBillViewController>(shown);
             confirm.payPasswordHost().addPayPasswordViewToSuperviewWithSetPay(true, confirm.view());
             driver::settle();
             driver::typeText(
                 confirm.payPasswordHost().shownPayPasswordView()->inputSecurityView()->inputTextField(),
                 "123456");
         }},
        {"AddressList", [] { return make<CargoReceiverViewController>(); }},
        {"AddressEditor", [] { return make<CargoReceiverEditorViewController>(); }},
        {"MyGifts", [] { return make<MyGiftViewController>(); }},
        {"Wallet", [] { return make<MyWalletViewController>(); }},
        {"WalletRecords", [] { return make<MyWalletDealRecordViewController>(); }},
        {"ShoppingCart", [] { return make<ShoppingCarViewController>(); }},
        {"MyReviews", [] { return make<AppraiseContainerViewController>(); }},
        {"ReviewEditor",
         [] {
             return make<AppraiseDetailViewController>([](auto& editor) {
                 // A profile with an id, a product id and a product name, as the editor needs it
                 // before showing.
                 editor.setProfileDict({{"id", 77}, {"product_id", 1005}, {"pname", "法式美甲"}});
             });
         }},
        {"ReviewEditorFilled",
         [] {
             return make<AppraiseDetailViewController>([](auto& editor) {
                 editor.setProfileDict({{"id", 77}, {"product_id", 1005}, {"pname", "法式美甲"}});
             });
         },
         [](ui::ViewController& shown, ui::Window& window) {
             auto& editor = as<AppraiseDetailViewController>(shown);
             // Taps the fourth star (index 3) of the description row, types a comment, taps the
             // first item of the comment collection and picks the generated photo, so the tree is
             // read with every part filled.
             driver::tap(editor.descriptionGradeView()->starArray().at(3));
             driver::typeText(editor.commentTextView(), "服务很好");
             driver::tap(editor.commentCollectionView()->cellForItemAtIndexPath(
                 ui::IndexPath::forItemInSection(0, 0)));
             EXPECT_TRUE(driver::chooseInPhotoLibrary(&window, photoFile()));
         }},
        {"MerchantPage",
         [] { return make<BusinessDetailViewController>([](auto& page) { page.setBuidString("2001"); }); }},
        {"MerchantCard",
         [] {
             // The card gets both a merchant id and a title before it shows.
             return make<BusinessCardViewController>([](auto& card) {
                 card.setBuidString("2001");
                 card.setTitleString("蜀香阁火锅（新街口店）");
             });
         }},
        {"JobList", [] { return make<BusinessRecruitViewController>(); }},
        {"JobDetail",
         [] {
             // The job id is given through the detail's view model rather than the controller.
             return make<BusinessRecruitDetailViewController>(
                 [](auto& detail) { detail.viewModel()->setJobId("3001"); });
         }},
        {"Discovery", [] { return make<FoundViewController>(); }},
        {"ActivityDetail",
         [] {
             return make<FoundDetailViewController>(
                 [](auto& detail) { detail.setCurrentActivityId("4001"); });
         }},
        {"ActivityPictureRow",
         [] {
             return make<FoundDetailViewController>(
                 [](auto& detail) { detail.setCurrentActivityId("4001"); });
         },
         [](ui::ViewController& shown, ui::Window&) {
             auto& detail = as<FoundDetailViewController>(shown);
             // Scrolls the last row of section 0 to the bottom without animation, so the picture
             // row near the end of the activity is on screen when the tree is read.
             const int rows = detail.tableView()->numberOfRowsInSection(0);
             detail.tableView()->scrollToRowAtIndexPathAtScrollPositionAnimated(
                 ui::IndexPath::forRowInSection(rows - 1, 0), ui::TableViewScrollPosition::Bottom, false);
         }},
        {"Feedback", [] { return make<kits::FeedbackViewController>(); }},
        {"MessageCentre", [] { return make<MeNotificationCenter>(); }},
        {"Settings", [] { return make<SettingViewController>(); }},
        {"MessageSettings", [] { return make<MessageSettingViewController>(); }},
        {"PickupCode",
         [] {
             // The pickup code row of meaningfulNodes expects the same string as the QR picture's
             // description.
             return make<QRCodeGeneratorViewController>([](auto& code) { code.setQRCodeString("83920175"); });
         }},
        {"PushMessage", [] { return make<PushNotificationViewController>(); }},
    };
    // Returned by reference; the static table outlives every test.
    return table;
}

// The parameter is an index into screens(); MeaningfulNames reuses this fixture for its own set-up
// and showing.
class AccessibilityTree : public ::testing::TestWithParam<size_t> {
protected:
    // Runs once before any test of the suite, so the accessibility interfaces exist when the first
    // window is read.
    static void SetUpTestSuite() { ui::installAccessibility(); }

    // Every test needs the demo service running and the app's settings pointing at it; the stored
    // user and password are cleared and a fresh sign-in follows, so each screen starts signed in
    // from the same state.
    void SetUp() override {
        ASSERT_TRUE(_service.started()) << _service.error().toStdString();
        _service.pointSettingsHere();
        removeStore();
        signIn();
    }
    // Alerts left up by an open step are dismissed one by one until none remain; the window is
    // then dropped before the screen pointer, and the store is cleared for the next test.
    void TearDown() override {
        while (ui::AlertView* alert = driver::visibleAlert()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
        _window.reset();
        _screen.reset();
        removeStore();
    }
    // Removes both the stored user info and the saved password, so no sign-in carries over between
    // tests.
    static void removeStore() {
        QFile::remove(UserInfoStore::path());
        kits::SecretStore::shared().removeSecret(QStringLiteral("password"));
    }

    // Signs in through the real login screen with the demo phone and password, then waits until
    // the stored user info says userIsLogin. The login window is local and goes when this returns.
    // A failed ASSERT here returns from signIn only.
    static void signIn() {
        auto login = ui::ViewController::create<NewLoginViewController>();
        const auto window = driver::showWindow(ui::ViewController::create<ui::NavigationController>(login));
        driver::typeText(login->mobileTextField(), QLatin1String(kDemoPhone));
        driver::typeText(login->passwordTextField(), QLatin1String(kDemoPassword));
        driver::tap(login->loginButton());
        ASSERT_TRUE(driver::waitFor(
            [] { return UserInfoStore::load().value_or(QVariantMap()).value("userIsLogin").toBool(); }));
        // Lets the requests started by signing in finish before any screen is made.
        settleRequests();
    }

    // Makes the screen, puts it in a window as its row asks, settles, then runs its open step and
    // settles again.
    void show(const Screen& screen) {
        ui::ViewControllerPtr shown = screen.make();
        // A root screen gets its window below; a pushed screen gets one here, since the push needs
        // the navigation already in a window.
        if (screen.shown == Shown::Root) {
            _screen = shown;
        } else {
            // The shown screen sits second on the stack, above an empty root screen.
            auto navigation =
                ui::ViewController::create<ui::NavigationController>(ui::ViewController::create());
            _screen = navigation;
            _window = driver::showWindow(navigation);
            // Pushed without animation, so it is in place once the requests settle.
            navigation->pushViewController(shown, false);
        }
        // Only a root screen reaches this without a window.
        if (!_window) {
            _window = driver::showWindow(_screen);
        }
        settleRequests();
        if (screen.open) {
            // The open step gets the made screen itself, not the navigation around it.
            screen.open(*shown, *_window);
            settleRequests();
        }
    }

    // One service per test, as the fixture is made anew for each test; SetUp asserts it started.
    demo::testing::RunningDemoService _service;
    ui::ViewControllerPtr _screen;
    // Owned here so TearDown can close it before the next test.
    std::unique_ptr<ui::Window> _window;
};

// For one screen: shows it, saves a screenshot named "a11y-" with the screen's name, walks the
// window's tree and prints every fault, one per line.
TEST_P(AccessibilityTree, NamesEveryControlAndTellsEveryStateAndField) {
    const Screen& screen = screens().at(GetParam());
    show(screen);
    driver::saveScreenshot(_window.get(), QStringLiteral("a11y-") + QLatin1String(screen.name));

    const QStringList faults = faultsUnder(_window.get());
    EXPECT_TRUE(faults.isEmpty()) << screen.name << ":\n  "
                                  << faults.join(QStringLiteral("\n  ")).toStdString();
}

// One test per screen index from 0 to size minus 1, each named by its screen's name.
INSTANTIATE_TEST_SUITE_P(EveryScreen, AccessibilityTree, ::testing::Range<size_t>(0, screens().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(screens().at(info.param).name);
                         });

// Nodes whose meaning the screen gives rather than a text of their own.
struct MeaningfulNode {
    // Must match a name in screens(); the test finds the screen by it.
    const char* screen;
    QAccessible::Role role;
    QString name; // the start of the name
    // Compared whole; an empty description means the node must have none.
    QString description;
    // Checked only when given.
    std::optional<bool> selected = std::nullopt;
    // Whether something (a menu, a card, an alert, a bar) covers it: then it is not showing.
    bool covered = false;
    // Whether it offers a press (a button that acts), and whether it is enabled.
    std::optional<bool> pressable = std::nullopt;
    // Checked only when given, against the node not being disabled.
    std::optional<bool> enabled = std::nullopt;
    // A text its name holds after its start.
    QString holds = {};
};

// What only shows is read, with its name, and offers nothing to press.
MeaningfulNode shownOnly(const char* screen, QAccessible::Role role, const QString& name) {
    // Fills the fields in order: empty description, no selection, not covered, and pressable
    // false, which also makes the test check every node whose name starts with this one.
    return {screen, role, name, {}, std::nullopt, false, false};
}

// Each entry's index is a test parameter. Braces fill the fields in order screen, role, name,
// description, selected, covered, pressable, enabled, holds; the GoodsDetail 抢购 row thus asks for
// a node that is not covered, offers a press and is enabled.
const std::vector<MeaningfulNode>& meaningfulNodes() {
    static const std::vector<MeaningfulNode> table{
        {"GoodsList", QAccessible::Button, QStringLiteral("全部分类"), {}},
        {"GoodsList", QAccessible::Button, QStringLiteral("全省"), {}},
        {"PickupCode", QAccessible::Graphic, QStringLiteral("取货码二维码"), QStringLiteral("83920175")},
        {"OrderList", QAccessible::ListItem, QStringLiteral("蜀香阁火锅（新街口店）, 等待付款, "), {}},
        {"Home", QAccessible::Button, QStringLiteral("扫一扫"), {}},
        {"GoodsDetail", QAccessible::Button, QStringLiteral("分享"), {}},
        {"GoodsDetail", QAccessible::Button, QStringLiteral("关注"), {}},
        {"GoodsList", QAccessible::PageTab, QStringLiteral("正在进行"), {}, true},
        {"GoodsList", QAccessible::PageTab, QStringLiteral("即将开始"), {}, false},
        {"MyReviews", QAccessible::PageTab, QStringLiteral("全部"), {}, true},
        {"MyReviews", QAccessible::PageTab, QStringLiteral("待评价"), {}, false},
        // A row of stars is one slider named by what it scores; a written review's stars are one picture
        // of its score.
        {"ReviewEditor", QAccessible::Slider, QStringLiteral("描述相符"), QStringLiteral("0星")},
        {"ReviewEditor", QAccessible::Slider, QStringLiteral("店内环境"), QStringLiteral("0星")},
        {"ProductReviews", QAccessible::Graphic, QStringLiteral("5星"), {}},
        {"Registration", QAccessible::EditableText, QStringLiteral("请输入收到的验证码"), {}},
        {"GoodsList", QAccessible::ListItem, QStringLiteral("冷萃咖啡一升装"), {}},
        {"GoodsList", QAccessible::Button, QStringLiteral("下拉更新..."), {}, std::nullopt, true},
        {"CategoryMenu", QAccessible::ListItem, QStringLiteral("冷萃咖啡一升装"), {}, std::nullopt, true},
        {"ShakeCard", QAccessible::Button, QStringLiteral("抢购"), {}, std::nullopt, true},
        {"ShakeCard", QAccessible::Button, QStringLiteral("取消"), {}},
        {"LoginAlert", QAccessible::EditableText, QStringLiteral("请输入手机号码"), {}, std::nullopt, true},
        {"CategoryMenu", QAccessible::ListItem, QStringLiteral("美食"), {}},
        {"PaymentPad", QAccessible::EditableText, QStringLiteral("支付密码"), {}},
        {"GoodsDetail", QAccessible::StaticText, QStringLiteral("蜀香阁火锅（新街口店）"), {}},
        // While a layer is up the window and what holds the layer show, and so does all it draws; the
        // layers that hold the keyboard say they are dialogs.
        {"LoginAlert", QAccessible::AlertMessage, QStringLiteral("提示"), QStringLiteral("请输入手机号码")},
        {"PaymentPad", QAccessible::StaticText, QStringLiteral("请输入支付密码"), {}},
        {"ShakeCard",
         QAccessible::StaticText,
         QStringLiteral("蜀香阁火锅（新街口店）"),
         {},
         std::nullopt,
         true},
        {"PaymentPad", QAccessible::Dialog, QStringLiteral("请输入支付密码"), {}},
        {"ShakeCard", QAccessible::Dialog, QStringLiteral("摇一摇免费抢购商品，每人1次机会"), {}},
        {"WinCard", QAccessible::Dialog, QStringLiteral("恭喜你，抢购成功啦！"), {}},
        {"WinCard", QAccessible::Button, QStringLiteral("下一步"), {}},
        {"CategoryMenu", QAccessible::Dialog, QStringLiteral("全部分类"), {}},
        {"CityMenu", QAccessible::Dialog, QStringLiteral("全省"), {}},
        // What does nothing is told as what it shows; a button that does nothing yet is not enabled.
        shownOnly("GoodsList", QAccessible::StaticText, QStringLiteral("智能排序")),
        shownOnly("WalletRecords", QAccessible::StaticText, QStringLiteral("清空")),
        shownOnly("WalletRecords", QAccessible::ListItem, QStringLiteral("余额支付")),
        shownOnly("ProductReviews", QAccessible::Graphic, QStringLiteral("评价图片")),
        shownOnly("ActivityPictureRow", QAccessible::Graphic, QStringLiteral("活动图片")),
        shownOnly("MerchantCard", QAccessible::Graphic, QStringLiteral("店铺二维码")),
        shownOnly("MessageCentre", QAccessible::ListItem, QStringLiteral("您的账户余额已到账")),
        shownOnly("ActivityDetail", QAccessible::ListItem, QStringLiteral("周末去平江路喝咖啡, by 阿鱼")),
        shownOnly("MyReviews", QAccessible::ListItem, QStringLiteral("KTV中包欢唱3小时")),
        // Counts are told with what they count, an old price as the original price, a level as one.
        {"Discovery",
         QAccessible::ListItem,
         QStringLiteral("推荐专题活动, 周末去平江路喝咖啡"),
         {},
         std::nullopt,
         false,
         true,
         std::nullopt,
         QStringLiteral(", 浏览, 1203次, 收藏, 88次, 9, 图, ")},
        {"ActivityDetail",
         QAccessible::ListItem,
         QStringLiteral("周末去平江路喝咖啡"),
         {},
         std::nullopt,
         false,
         false,
         std::nullopt,
         QStringLiteral(", 浏览, 1203, 收藏, 88, ")},
        {"OrderDetail", QAccessible::StaticText, QStringLiteral("原价￥228元"), {}},
        {"Me", QAccessible::StaticText, QStringLiteral("等级：3"), {}},
        {"UpcomingDetail",
         QAccessible::Button,
         QStringLiteral("即将开抢"),
         {},
         std::nullopt,
         false,
         false,
         false},
        {"UpcomingDetailSignedOut",
         QAccessible::Button,
         QStringLiteral("即将开抢"),
         {},
         std::nullopt,
         false,
         true,
         true},
        {"GoodsDetail", QAccessible::Button, QStringLiteral("抢购"), {}, std::nullopt, false, true, true},
        // A review row reads its score; a row is named by what it edits; a field by its own label.
        {"ProductReviews",
         QAccessible::ListItem,
         QStringLiteral("小鲸鱼, "),
         {},
         std::nullopt,
         false,
         std::nullopt,
         std::nullopt,
         QStringLiteral(", 5星, ")},
        {"MyAccount", QAccessible::Button, QStringLiteral("用户名"), QStringLiteral("小鲸鱼"), std::nullopt,
         false, true},
        {"Feedback", QAccessible::EditableText, QStringLiteral("请写下您的意见或建议，我们会认真阅读"), {}},
    };
    // Returned by reference; built once on first call.
    return table;
}

// Every node whose name starts with `name`.
void findNamed(QAccessibleInterface* node, const QString& name, QList<QAccessibleInterface*>& found,
               int depth = 0) {
    // Unlike walk, hidden nodes are not skipped, so covered nodes are found too.
    if (!node || !node->isValid() || depth > 64) {
        return;
    }
    // A prefix match; an empty name would match every node.
    if (node->text(QAccessible::Name).startsWith(name)) {
        found << node;
    }
    for (int index = 0; index < node->childCount(); ++index) {
        findNamed(node->child(index), name, found, depth + 1);
    }
}

// Returns the first node, depth first, with the wanted role and a name starting with the wanted
// name; hidden nodes count, so a covered node can be found and checked as covered.
QAccessibleInterface* findNode(QAccessibleInterface* node, const MeaningfulNode& wanted, int depth = 0) {
    if (!node || !node->isValid() || depth > 64) {
        return nullptr;
    }
    if (node->role() == wanted.role && node->text(QAccessible::Name).startsWith(wanted.name)) {
        return node;
    }
    for (int index = 0; index < node->childCount(); ++index) {
        if (QAccessibleInterface* found = findNode(node->child(index), wanted, depth + 1)) {
            return found;
        }
    }
    return nullptr;
}

// Uses the same set-up, sign-in, showing and tear-down as AccessibilityTree.
class MeaningfulNames : public AccessibilityTree {};

TEST_P(MeaningfulNames, TellWhatTheScreenMeansByThem) {
    // Finds the entry's screen by name in screens().
    const MeaningfulNode& wanted = meaningfulNodes().at(GetParam());
    const auto screen = std::find_if(screens().begin(), screens().end(), [&](const Screen& candidate) {
        return QLatin1String(candidate.name) == QLatin1String(wanted.screen);
    });
    // The test stops here if the entry names a screen missing from the table.
    ASSERT_NE(screen, screens().end());
    show(*screen);

    // The search starts from the window, so the node may sit anywhere in it, a layer included.
    QAccessibleInterface* node = findNode(QAccessible::queryAccessibleInterface(_window.get()), wanted);
    ASSERT_NE(node, nullptr) << wanted.screen << ": no node named \"" << wanted.name.toStdString() << "\"";
    // An entry without description expects an empty one.
    EXPECT_EQ(node->text(QAccessible::Description), wanted.description);
    if (wanted.selected) {
        EXPECT_EQ(bool(node->state().selected), *wanted.selected);
    }
    // A covered node must be invisible and an uncovered one visible; for the uncovered, every node
    // holding it up to the root must be visible as well.
    EXPECT_EQ(bool(node->state().invisible), wanted.covered) << "showing while covered, or the other way";
    if (!wanted.covered) {
        for (QAccessibleInterface* holder = node->parent(); holder; holder = holder->parent()) {
            EXPECT_FALSE(holder->state().invisible)
                << step(holder).toStdString() << " holds it but does not show";
        }
    }
    // Checked only when the entry says whether a press is offered.
    if (wanted.pressable) {
        EXPECT_EQ(offersPress(node), *wanted.pressable) << "offers a press it should not, or the other way";
    }
    // When the entry must not offer a press, every node in the window whose name starts the same
    // way is also checked, so a copy elsewhere that offers Press fails too.
    if (wanted.pressable == false) {
        QList<QAccessibleInterface*> named;
        findNamed(QAccessible::queryAccessibleInterface(_window.get()), wanted.name, named);
        for (QAccessibleInterface* each : named) {
            EXPECT_FALSE(offersPress(each))
                << step(each).toStdString() << " offers a press that does nothing";
        }
    }
    // enabled means the node is not told as disabled.
    if (wanted.enabled) {
        EXPECT_EQ(!node->state().disabled, *wanted.enabled);
    }
    // With holds empty this always passes, since every name contains the empty string.
    EXPECT_TRUE(node->text(QAccessible::Name).contains(wanted.holds))
        << node->text(QAccessible::Name).toStdString();
}

// No name generator is given, so these tests are named by their index into meaningfulNodes().
INSTANTIATE_TEST_SUITE_P(Nodes, MeaningfulNames, ::testing::Range<size_t>(0, meaningfulNodes().size()));

} // namespace

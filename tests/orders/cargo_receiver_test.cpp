/*
 * Checks the address list and the address editor against a stub server. openList registers the
 * list reply, shows the list and waits until the controller holds an array. row reads a built
 * cell, and marked treats a cell as default when its default label is in the view tree.
 * openEditor, fill and save drive the editor directly over the root screen. The tests cover the
 * list's contents and layout, refetching on each reappearance, reading default flags of mixed JSON
 * types, opening the editor in new or change mode, the order of field checks, the add and modify
 * requests, and how the default check box reacts to presses, releases and an accessibility toggle.
 */
#include "orders/cargo_receiver_editor_normal_cell_view.h"
#include "orders/cargo_receiver_editor_scroll_view.h"
#include "orders/cargo_receiver_editor_view_controller.h"
#include "orders/cargo_receiver_view_controller.h"
#include "orders/cargo_receiver_views.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "tests/orders/orders_fixture.h"
#include "widgets/gray_bg_text_field.h"
#include "widgets/orange_button_view.h"
#include "widgets/orange_check_box.h"

#include <QAccessible>
#include <typeinfo>

namespace {

// is_default is the number 1 in the first entry and the string "0" in the second, so the list must
// read both types. Only the first entry is default.
constexpr auto kTwoAddresses = R"({"status":10000,"msg":"ok","address_list":[
  {"id":7,"name":"李小鱼","phone":"13800138000","address":"南京市玄武区中山路18号","post":"210018","is_default":1},
  {"id":8,"name":"王大山","phone":"13900139000","address":"苏州市姑苏区平江路112号","post":"215000","is_default":"0"}]})";

class CargoReceiver : public OrdersTest {
protected:
    // Waits until the controller's array is set, then settles so the table has built its visible
    // rows.
    std::shared_ptr<CargoReceiverViewController> openList(const QByteArray& reply = kTwoAddresses) {
        this->reply("/user/getAddressList", reply);
        auto list = show(ui::ViewController::create<CargoReceiverViewController>());
        EXPECT_TRUE(driver::waitFor([&] { return list->cargoReceiverArray().has_value(); }));
        driver::settle();
        return list;
    }
    // The cast is unchecked, and cellForRowAtIndexPath returns null for rows that are not built,
    // so it is used only on rows on screen.
    static CargoReceiverTableViewCell* row(CargoReceiverViewController* list, int index) {
        return static_cast<CargoReceiverTableViewCell*>(
            list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(index, 0)));
    }
    // Default is judged by the label's superview, not its text, so a reused cell that removed the
    // label counts as unmarked.
    static bool marked(CargoReceiverTableViewCell* cell) {
        return cell->defaultLabel()->superview() != nullptr;
    }

    // The editor as the list opens it, over a plain root screen.
    std::shared_ptr<CargoReceiverEditorViewController> openEditor(qint64 type, const QVariantMap& info = {}) {
        auto editor = ui::ViewController::create<CargoReceiverEditorViewController>();
        editor->setCargoReceiverEditorType(type);
        editor->setCargoReceiverInfo(info);
        return show(editor);
    }
    // Clears the name, phone, address and postcode fields in that order, then types only the
    // non-empty texts, so an empty entry leaves its field empty. texts needs four entries.
    static void fill(CargoReceiverEditorViewController* editor, const QStringList& texts) {
        CargoReceiverEditorNormalCellView* rows[] = {editor->nameCellView(), editor->telephoneCellView(),
                                                     editor->addressCellView(), editor->postcodeCellView()};
        for (int index = 0; index < 4; ++index) {
            rows[index]->textField()->setText(QString());
            if (!texts.at(index).isEmpty()) {
                driver::typeText(rows[index]->textField(), texts.at(index));
            }
        }
    }
    static void save(CargoReceiverEditorViewController* editor) {
        driver::tap(editor->saveButtonView()->orangeButton());
    }
};

TEST_F(CargoReceiver, TheListShowsEachAddressAndMarksTheDefaultOnes) {
    auto list = openList();
    EXPECT_EQ(_server.lastRequest().path, path("/user/getAddressList"));
    EXPECT_EQ(_server.lastRequest().formFields.value("access_token"), kToken);
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    CargoReceiverTableViewCell* first = row(list.get(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->cargoReceiverNameFixLabel()->text(), "收件人姓名：");
    EXPECT_EQ(first->cargoReceiverNameLabel()->text(), "李小鱼");
    EXPECT_EQ(first->phoneLabel()->text(), "13800138000");
    EXPECT_EQ(first->addressLabel()->text(), "南京市玄武区中山路18号");
    EXPECT_EQ(first->postcodeLabel()->text(), "210018");
    EXPECT_EQ(first->defaultLabel()->text(), "【默认】");
    EXPECT_TRUE(marked(first));
    EXPECT_FALSE(marked(row(list.get(), 1)));
    // The captions share the name caption's width, so their colons line up.
    for (ui::Label* caption : {first->phoneFixLabel(), first->addressFixLabel(), first->postcodeFixLabel()}) {
        EXPECT_EQ(caption->frame().right(), first->cargoReceiverNameFixLabel()->frame().right());
    }
    // The phone value may reach the marker's left edge but not pass it, with one point allowed for
    // rounding.
    EXPECT_LT(first->phoneLabel()->frame().right(), first->defaultLabel()->frame().left() + 1);
    // The marker ends 12 points in from the content's right edge.
    EXPECT_EQ(first->defaultLabel()->frame().right(), first->contentView()->bounds().right() - 12);
    EXPECT_EQ(list->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 0)).height(), 100);
    driver::saveScreenshot(_window.get(), "address-list");
}

// Cells are reused: a fill sets the marker to the row's state, and two defaults both show it.
TEST_F(CargoReceiver, TheMarkerFollowsEachFillAndEveryAppearanceFetchesAgain) {
    auto list = openList();
    // This reply is registered before the list reappears. Its flags are 0, true and "1", and both
    // the boolean and the string count as default.
    reply("/user/getAddressList", R"({"status":10000,"address_list":[
      {"id":7,"name":"甲","is_default":0},{"id":8,"name":"乙","is_default":true},{"id":9,"name":"丙","is_default":"1"}]})");
    const qsizetype before = _server.requests().size();
    // Pushing a plain screen and popping it makes the list appear again. waitForRequests then
    // proves that exactly one new fetch followed.
    _navigation->pushViewController(ui::ViewController::create<ui::ViewController>(), false);
    driver::settle();
    _navigation->popViewController(false);
    ASSERT_TRUE(_server.waitForRequests(before + 1));
    ASSERT_TRUE(driver::waitFor([&] { return list->tableView()->numberOfRowsInSection(0) == 3; }));
    driver::settle();
    EXPECT_FALSE(marked(row(list.get(), 0)));
    EXPECT_TRUE(marked(row(list.get(), 1)));
    EXPECT_TRUE(marked(row(list.get(), 2)));
    // The third row, which may be a reused cell, still places its marker 12 in from the right.
    EXPECT_EQ(row(list.get(), 2)->defaultLabel()->frame().right(),
              row(list.get(), 2)->contentView()->bounds().right() - 12);

    // A refusal keeps the rows; an empty list leaves only the add button.
    reply("/user/getAddressList", R"({"status":10002,"msg":"登录信息无效，请重新登录"})");
    // Fetches directly. The alert shows the server's message, and the three rows stay.
    list->startFetchingCargoReceiverInfoFromServer();
    EXPECT_EQ(takeAlertMessage(), "登录信息无效，请重新登录");
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 3);
    reply("/user/getAddressList", R"({"status":10000,"address_list":[]})");
    list->startFetchingCargoReceiverInfoFromServer();
    // An empty list clears the rows, and the add button stays visible.
    ASSERT_TRUE(driver::waitFor([&] { return list->tableView()->numberOfRowsInSection(0) == 0; }));
    EXPECT_TRUE(list->orangeButtonView()->isVisible());
}

TEST_F(CargoReceiver, TheAddButtonAndARowOpenTheEditor) {
    auto list = openList();
    // The add button opens the editor in new mode with empty fields and the box unchecked.
    driver::tap(list->orangeButtonView()->orangeButton());
    auto* added = waitForScreen<CargoReceiverEditorViewController>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->cargoReceiverEditorType(), CargoReceiverEditorViewController::kNewAddress);
    EXPECT_EQ(added->nameCellView()->textField()->text(), "");
    EXPECT_FALSE(added->defaultAddressCellView()->orangeCheckBox()->isSelected());
    driver::saveScreenshot(_window.get(), "address-editor-new");
    const qsizetype before = _server.requests().size();
    // Popping the editor makes the list fetch again. The test waits for that request and for the
    // overlay to clear, so the row tap reaches a loaded list.
    _navigation->popViewController(false);
    ASSERT_TRUE(_server.waitForRequests(before + 1));
    ASSERT_TRUE(
        driver::waitFor([&] { return ui::ProgressOverlay::overlaysForView(list->view()).isEmpty(); }));
    driver::settle();

    driver::tap(row(list.get(), 0));
    auto* changed = waitForScreen<CargoReceiverEditorViewController>();
    ASSERT_NE(changed, nullptr);
    // A row opens change mode with the row's values copied in, and the box is checked because row
    // 0 is default. The reply has no province, city or zone, and those cells show their captions.
    EXPECT_EQ(changed->cargoReceiverEditorType(), CargoReceiverEditorViewController::kChangeAddress);
    EXPECT_EQ(changed->nameCellView()->textField()->text(), "李小鱼");
    EXPECT_EQ(changed->telephoneCellView()->textField()->text(), "13800138000");
    EXPECT_EQ(changed->addressCellView()->textField()->text(), "南京市玄武区中山路18号");
    EXPECT_EQ(changed->postcodeCellView()->textField()->text(), "210018");
    EXPECT_TRUE(changed->defaultAddressCellView()->orangeCheckBox()->isSelected());
    EXPECT_EQ(changed->provinceCellView()->zoneLabel()->text(), "省份");
    EXPECT_EQ(changed->cityCellView()->zoneLabel()->text(), "城市");
    EXPECT_EQ(changed->zoneCellView()->zoneLabel()->text(), "地区");
    driver::saveScreenshot(_window.get(), "address-editor-change");
}

TEST_F(CargoReceiver, TheEditorNamesTheFirstEmptyFieldAndSendsNothing) {
    auto editor = openEditor(CargoReceiverEditorViewController::kNewAddress);
    const struct {
        QStringList texts;
        const char* message;
    } cases[] = {{{"", "", "地址", "210000"}, "请输入收件人姓名"},
                 {{"甲", "", "", ""}, "请输入联系电话"},
                 {{"甲", "138", "", "210000"}, "请输入地址"},
                 {{"甲", "138", "地址", ""}, "请输入邮编"}};
    for (const auto& c : cases) {
        fill(editor.get(), c.texts);
        save(editor.get());
        EXPECT_EQ(takeAlertMessage(), c.message);
    }
    // No case sent a request. The last case's address is still in its field, so a refused save
    // keeps what was typed.
    EXPECT_TRUE(_server.requests().isEmpty());
    EXPECT_EQ(editor->addressCellView()->textField()->text(), "地址");
}

// One tap on the box flips it once; a tap on its text does not. Spaces count as content.
TEST_F(CargoReceiver, ANewAddressIsSentAsTypedWithTheBoxAsShownAndTheEditorCloses) {
    reply("/user/addAddress", R"({"status":10000,"msg":"ok"})");
    auto editor = openEditor(CargoReceiverEditorViewController::kNewAddress);
    OrangeCheckBox* box = editor->defaultAddressCellView()->orangeCheckBox();
    // Three taps on the box alternate it between checked and unchecked. A later tap on its text
    // leaves it checked.
    const bool taps[] = {true, false, true};
    for (const bool expected : taps) {
        driver::tap(box);
        driver::settle();
        EXPECT_EQ(box->isSelected(), expected);
    }
    driver::tap(editor->defaultAddressCellView()->textLabel());
    EXPECT_TRUE(box->isSelected());
    // A name of two spaces passes the check and is sent unchanged, and the address keeps its inner
    // space.
    fill(editor.get(), {"  ", "13800138000", "南京市 玄武区", "210018"});
    save(editor.get());
    // Success closes the editor back to the root screen.
    ASSERT_TRUE(driver::waitFor([&] { return topScreen() == _root.get(); }));
    const auto& sent = _server.lastRequest();
    EXPECT_EQ(sent.path, path("/user/addAddress"));
    EXPECT_EQ(sent.formFields.value("access_token"), kToken);
    EXPECT_EQ(sent.formFields.value("name"), "  ");
    EXPECT_EQ(sent.formFields.value("phone"), "13800138000");
    EXPECT_EQ(sent.formFields.value("address"), "南京市 玄武区");
    EXPECT_EQ(sent.formFields.value("post"), "210018");
    // is_default matches the checked box, and a new address sends no id field.
    EXPECT_EQ(sent.formFields.value("is_default"), "1");
    EXPECT_FALSE(sent.formFields.contains("id"));
}

// The form's scroll view flips the box as the finger comes down; the box's own tap then leaves it,
// so a touch that ends beside the box has flipped it too, once. A screen reader's toggle flips once.
TEST_F(CargoReceiver, TheFormsScrollViewFlipsTheBoxAsTheTouchBegins) {
    auto editor = openEditor(CargoReceiverEditorViewController::kNewAddress);
    // Checks that the editor uses its own scroll view subclass, whose press handling the rest of
    // the test depends on.
    ASSERT_EQ(typeid(*editor->scrollView()), typeid(CargoReceiverEditorScrollView));
    OrangeCheckBox* box = editor->defaultAddressCellView()->orangeCheckBox();
    const QPoint centre = box->rect().center();
    // A press and release at the centre leaves the box checked both after the press and after the
    // release. A second press unchecks it, and releasing 200 points below keeps it unchecked.
    QTest::mousePress(box, Qt::LeftButton, {}, centre);
    EXPECT_TRUE(box->isSelected()) << "flipped as the touch began";
    QTest::mouseRelease(box, Qt::LeftButton, {}, centre);
    EXPECT_TRUE(box->isSelected());
    QTest::mousePress(box, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(box, Qt::LeftButton, {}, centre + QPoint(0, 200));
    EXPECT_FALSE(box->isSelected()) << "a touch that ends beside the box flipped it too";

    // The accessibility toggle moves the box from unchecked back to checked, one flip.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(accessible, nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    driver::settle();
    EXPECT_TRUE(box->isSelected());
}

TEST_F(CargoReceiver, AChangeSendsTheAddressIdAndARefusalKeepsTheForm) {
    // Change mode starts with id 7 and the default flag set.
    auto editor = openEditor(CargoReceiverEditorViewController::kChangeAddress, {{"id", 7},
                                                                                 {"name", "李小鱼"},
                                                                                 {"phone", "138"},
                                                                                 {"address", "中山路"},
                                                                                 {"post", "210018"},
                                                                                 {"is_default", 1}});
    // The modify request is refused. The editor stays, the name keeps its value, and the request
    // carried id "7" and is_default "1".
    reply("/user/modifyAddress", R"({"status":10004,"msg":"收货地址不存在"})");
    save(editor.get());
    EXPECT_EQ(takeAlertMessage(), "收货地址不存在");
    EXPECT_EQ(topScreen(), editor.get());
    const auto& sent = _server.lastRequest();
    EXPECT_EQ(sent.path, path("/user/modifyAddress"));
    EXPECT_EQ(sent.formFields.value("id"), "7");
    EXPECT_EQ(sent.formFields.value("is_default"), "1");
    EXPECT_EQ(editor->nameCellView()->textField()->text(), "李小鱼");

    // After removeStore, a save sends no request and shows no alert.
    removeStore();
    const qsizetype before = _server.requests().size();
    save(editor.get());
    driver::settle();
    EXPECT_EQ(_server.requests().size(), before);
    EXPECT_EQ(driver::visibleAlert(), nullptr);
}

} // namespace

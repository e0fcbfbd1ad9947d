/*
 * Drives the account page through the account fixture: each test signs in with a seeded store,
 * pushes the page, and checks what the page shows, which screen each row pushes, and what logout
 * does to the stored account, the secret store and the UPDATE_ME_VIEW notification. showPage keeps
 * the pushed controller in _page, so the tests can still reach its cell views after pushing and
 * popping other screens.
 */
#include "account/change_login_password_view_controller.h"
#include "account/change_mobile_password_view_controller.h"
#include "account/change_user_name_view_controller.h"
#include "account/my_account_cell_views.h"
#include "account/my_account_view_controller.h"
#include "account/user_photo_view_controller.h"
#include "orders/cargo_receiver_view_controller.h"
#include "platform/foundation/property_list.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "tests/account/account_fixture.h"
#include "widgets/orange_button_view.h"

namespace {

class AccountPageTest : public AccountTest {
protected:
    // Pushes a fresh page through the fixture's show and keeps it in _page, so each test must call
    // this before it touches _page.
    std::shared_ptr<MyAccountViewController> showPage() {
        _page = show(ui::ViewController::create<MyAccountViewController>());
        return _page;
    }

    std::shared_ptr<MyAccountViewController> _page;
};

TEST_F(AccountPageTest, ShowsTheStoredNicknameAndAvatarAndTheFixedRows) {
    // The stub serves a solid green PNG at the avatar URL stored at sign-in, so the pixel probe
    // below can tell the downloaded image apart from anything drawn before it arrives.
    _server.setReply("/avatars/me.png", teststub::StubReply::png(Qt::green));
    signIn({{"avatar", QString(_server.origin() + "/avatars/me.png")}});
    showPage();

    EXPECT_EQ(_page->title(), "我的账户");
    const QStringList texts = driver::visibleTexts(_page->view());
    for (const char* text : {"头像", "小橙", "收货地址", "账户安全等级", "中", "请设置以下项目保护账号",
                             "已帮定手机号", "登陆密码", "退出账户"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    }
    ui::ImageView* avatar = _page->myAccountImageView()->userImageView();
    // The avatar arrives asynchronously, so the test polls one pixel until it turns green instead
    // of reading the image once.
    ASSERT_TRUE(driver::waitFor(
        [avatar] { return avatar->image().toImage().pixelColor(5, 5) == QColor(Qt::green); }));
    EXPECT_EQ(avatar->frame().size(), QSizeF(60, 60));
    EXPECT_EQ(_page->myAccountImageView()->frame(), QRectF(0, 8, 320, 80));
    // The offsets sum to 295: the first two terms are the avatar row's top 8 and height 80, and
    // the rest are the gaps and row heights stacked above the login password row.
    EXPECT_EQ(_page->loginPwdCellView()->frame(),
              QRectF(0, 8 + 80 + 12 + 45 + 1 + 45 + 12 + 45 + 1 + 45 + 1, 320, 45));
}

// The page fills itself each time it appears, so a change made above it shows on return.
TEST_F(AccountPageTest, RefillsFromTheStoreWhenItComesBack) {
    signIn();
    // Removing the nickname straight from the property list file, outside the store, makes the
    // name cell empty on its first fill.
    QVariantMap withoutNickname = *foundation::PropertyList::readDictionary(UserInfoStore::path());
    withoutNickname.remove("userNickName");
    ASSERT_TRUE(foundation::PropertyList::writeDictionary(UserInfoStore::path(), withoutNickname));
    showPage();
    EXPECT_EQ(_page->nameCellView()->textLabel()->text(), "");

    driver::tap(_page->nameCellView());
    ASSERT_NE(waitForScreen<ChangeUserNameViewController>(), nullptr);
    // The save happens while the rename screen covers the page, so only a refill when the page
    // reappears can bring the new name into the cell.
    _store.saveUserInfoWithInfoDict({{"userNickName", "新名字"}});
    // Pops without animation, and settle lets the appearance callbacks run before the label is
    // read.
    _navigation->popViewController(false);
    driver::settle();
    EXPECT_EQ(_page->nameCellView()->textLabel()->text(), "新名字");
}

TEST_F(AccountPageTest, RowsOpenTheirScreensAndTheSecurityLevelOpensNothing) {
    reply("/user/getAddressList", R"({"status":10000,"address_list":[]})");
    signIn();
    showPage();
    // Each row is paired with a check on the top screen's type; dynamic_cast yields null, which
    // reads as false, until the expected screen has been pushed.
    const std::vector<std::pair<ui::View*, std::function<bool()>>> rows{
        {_page->myAccountImageView(), [this] { return dynamic_cast<UserPhotoViewController*>(topScreen()); }},
        {_page->nameCellView(), [this] { return dynamic_cast<ChangeUserNameViewController*>(topScreen()); }},
        {_page->mobileCellView(),
         [this] { return dynamic_cast<ChangeMobilePasswordViewController*>(topScreen()); }},
        {_page->loginPwdCellView(),
         [this] { return dynamic_cast<ChangeLoginPasswordViewController*>(topScreen()); }},
        {_page->addressCellView(),
         [this] { return dynamic_cast<CargoReceiverViewController*>(topScreen()); }},
    };
    for (const auto& [row, opened] : rows) {
        driver::tap(row);
        EXPECT_TRUE(driver::waitFor(opened));
        // Returning to the page after each row means every tap starts from the account page.
        _navigation->popViewController(false);
        driver::settle();
    }
    driver::tap(_page->securityLevelCellView());
    driver::settle();
    EXPECT_EQ(topScreen(), _page.get());
    // After the security level tap leaves the page on top, exactly one request may have been sent,
    // and it must be the address list that the stubbed empty reply above answers.
    ASSERT_TRUE(_server.waitForRequests(1));
    driver::settle();
    ASSERT_EQ(_server.requests().size(), 1);
    EXPECT_EQ(_server.lastRequest().path, path("/user/getAddressList"));
}

// Logout rewrites the store (and drops the password from the secret store), tells the Me tab and
// goes back; nothing is sent.
TEST_F(AccountPageTest, LogoutClearsTheAccountKeysKeepsTheRestAndPops) {
    signIn();
    ASSERT_EQ(stored().value("password"), kPassword);
    showPage();
    // stackAtPost records the stack depth when UPDATE_ME_VIEW arrives; 2 means the root and the
    // page were both still on it, so the post came before the pop.
    int stackAtPost = 0;
    NotificationCounter updates("UPDATE_ME_VIEW",
                                [&] { stackAtPost = int(_navigation->viewControllers().size()); });

    driver::tap(_page->orangeButtonView()->orangeButton());

    ASSERT_TRUE(waitForPop(_page.get()));
    EXPECT_EQ(topScreen(), _root.get());
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(stackAtPost, 2) << "posted before the pop";
    const QVariantMap after = stored();
    EXPECT_EQ(after.value("userIsLogin"), false);
    // These account keys stay in the store as empty text rather than being removed.
    for (const char* key : {"userId", "userNickName", "avatar", "ulevel", "balance", "accessToken",
                            "userLastLoginIP", "userLastLoginTime", "phone", "password"}) {
        EXPECT_EQ(after.value(key), QString()) << key;
    }
    // The phone number key keeps its signed-in value and userLevel stays empty, so logout leaves
    // keys outside the account set alone.
    EXPECT_EQ(after.value("userPhoneNumber"), "13900000000");
    EXPECT_EQ(after.value("userLevel"), "");
    EXPECT_FALSE(kits::SecretStore::shared().readSecret("password").has_value());
    EXPECT_TRUE(_server.requests().isEmpty());
    EXPECT_EQ(driver::visibleAlert(), nullptr);
}

TEST_F(AccountPageTest, LogoutWithoutASignedInUserChangesNothing) {
    // Signed out: the alert; no store at all: silently nothing.
    signIn({{"userIsLogin", false}});
    // Snapshot of the signed-out store; a logout tap must leave every key exactly as it was.
    const QVariantMap before = stored();
    showPage();
    NotificationCounter updates("UPDATE_ME_VIEW");
    driver::tap(_page->orangeButtonView()->orangeButton());
    EXPECT_EQ(takeAlertMessage(), "当前用户未登陆");
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(topScreen(), _page.get());

    // With the store file gone, the second tap finds no user info and does nothing: no alert, no
    // store created, no notification.
    removeStore();
    driver::tap(_page->orangeButtonView()->orangeButton());
    driver::settle();
    EXPECT_EQ(driver::visibleAlert(), nullptr);
    EXPECT_FALSE(_store.loadUserInfo());
    EXPECT_EQ(topScreen(), _page.get());
    EXPECT_EQ(updates.count(), 0);
}

} // namespace

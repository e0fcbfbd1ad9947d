/*
 * Drives the payment password pad through PayPasswordHost on a bare screen and checks what it
 * would pay, what it shows and how it treats the keyboard. Each test stores a signed-in user,
 * shows a PadScreen in a window and opens the pad with show(). run() then plays a list of steps
 * (digits, deletions, waits, button taps) with a settle after each. PadScreen's host callback
 * appends each password it pays to paid, which the tests compare with the expected list.
 */
#include "orders/pay_password_host.h"
#include "platform/ui/accessibility/focus_chain.h"
#include "platform/ui/accessibility/keyboard_navigation.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/bar_items.h"
#include "platform/ui/core/navigation_controller.h"
#include "service/api_model.h"
#include "service/user_info_store.h"
#include "tests/support/driver/driver.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The mask view holds this many subviews besides the dots, so dots() subtracts it. With "123"
// typed it holds 8 subviews and dots() gives 3; with nothing typed it still holds these 5 and
// gives 0.
constexpr int kSeparators = 5;

// A screen that hosts the pad as the order screens do and records what it would pay.
class PadScreen : public ui::ViewController {
public:
    // The host calls this with each password it pays; the second argument is ignored.
    PayPasswordHost host{[this](const QString& password, const QVariantMap&) { paid.append(password); }};
    QStringList paid;

    // The host's constraints go in on each constraint pass, ahead of the base controller's own
    // update.
    void updateViewConstraints() override {
        host.installConstraints();
        ui::ViewController::updateViewConstraints();
    }
};

class PayPasswordPad : public ::testing::Test {
protected:
    // The user is stored before the screen exists and show() opens the pad, so every test starts
    // with an empty pad on screen.
    void SetUp() override {
        signIn();
        _screen = ui::ViewController::create<PadScreen>();
        _window = driver::showWindow(_screen);
        show();
    }
    void TearDown() override {
        _window.reset();
        // Removing the store file leaves no signed-in user behind for whatever runs next.
        QFile::remove(UserInfoStore::path());
    }

    // Writes an access token and the login flag. Without this record, OK shows the log-in prompt
    // and pays nothing, as WithoutASignedInUserOkSaysToLogIn checks.
    static void signIn() {
        APIModel store;
        store.generateUserInfo();
        store.saveUserInfoWithInfoDict({{"accessToken", "token-1"}, {"userIsLogin", true}});
    }

    // isSetPay false gives the pad its other description text, as
    // CancelTakesThePadAndTheDigitsAway checks.
    void show(bool isSetPay = true) {
        _screen->host.addPayPasswordViewToSuperviewWithSetPay(isSetPay, _screen->view());
        driver::settle();
    }
    // Null when no pad is shown, so field() and dots() must only be called while one is.
    PayPasswordView* pad() const { return _screen->host.shownPayPasswordView(); }
    ui::TextField* field() const { return pad()->inputSecurityView()->inputTextField(); }
    int dots() const {
        return int(pad()->inputSecurityView()->inputMaskview()->subviews().size()) - kSeparators;
    }

    // Steps: digits are typed; "<" deletes one; "clear" deletes all at once; "wait" lets the
    // 0.3-second report arrive; "ok", "cancel" tap the buttons; "return" presses Return in the digits
    // (also once the pad is going: a key that was on its way); "show" shows the pad again.
    void run(const QStringList& steps) {
        // Taken before each step while a pad exists, so a later "return" still reaches the editor
        // of a pad that has just gone. If that editor was deleted, the QPointer is null and the
        // assertion stops the run.
        QPointer<QWidget> editor;
        for (const QString& step : steps) {
            if (pad()) {
                editor = field()->editor();
            }
            if (step == "return") {
                ASSERT_FALSE(editor.isNull());
                QTest::keyClick(editor, Qt::Key_Return);
            } else if (step == "<") {
                QTest::keyClick(field()->editor(), Qt::Key_Backspace);
            } else if (step == "clear") {
                // Select-all then Backspace removes the whole entry in one edit, unlike repeated
                // "<".
                QTest::keyClick(field()->editor(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(field()->editor(), Qt::Key_Backspace);
            } else if (step == "wait") {
                QTest::qWait(InputSecurityView::kReportDelayMs + 150);
            } else if (step == "ok") {
                driver::tap(pad()->okButton());
            } else if (step == "cancel") {
                driver::tap(pad()->cancelButton());
            } else if (step == "show") {
                show();
            } else {
                // Any other step, such as "123456", is typed into the hidden field as text.
                driver::typeText(field(), step);
            }
            driver::settle();
        }
    }

    std::shared_ptr<PadScreen> _screen;
    std::unique_ptr<ui::Window> _window;
};

// Each case lists its steps and what should follow: the digits in the field, the dot count (-1
// meaning the pad has gone after paying), the description text and the passwords paid. E.g.
// "1234567" then "wait" leaves "123456" and 6 dots, the seventh digit refused, and nothing is paid
// because OK was not tapped.
TEST_F(PayPasswordPad, Entry) {
    const struct {
        const char* name;
        QStringList steps;
        QString field;
        int dots;
        QString description;
        QStringList paid;
    } cases[] = {
        {"six digits reported and paid", {"123456", "wait", "ok"}, {}, -1, {}, {"123456"}},
        {"the seventh digit is refused", {"1234567", "wait"}, "123456", 6, {}, {}},
        {"a deletion removes the newest dot", {"123", "<"}, "12", 2, {}, {}},
        {"deleting everything keeps the separators", {"12", "<", "<"}, "", 0, {}, {}},
        {"deleting all at once removes every dot", {"123456", "clear"}, "", 0, {}, {}},
        {"OK before the sixth digit", {"12345", "ok"}, "12345", 5, "请输入支付密码", {}},
        {"OK within 0.3 seconds of the sixth pays with the digits shown",
         {"123456", "ok", "wait"},
         {},
         -1,
         {},
         {"123456"}},
        {"Return right after the sixth digit pays once",
         {"123456", "return", "return", "wait"},
         {},
         -1,
         {},
         {"123456"}},
        {"Return before the sixth digit", {"12345", "return"}, "12345", 5, "请输入支付密码", {}},
        {"a digit deleted during the wait is not reported",
         {"123456", "<", "wait", "ok"},
         "12345",
         5,
         "请输入支付密码",
         {}},
        {"a report made stale by a deletion does not pay",
         {"123456", "wait", "<", "ok"},
         "12345",
         5,
         "请输入支付密码",
         {}},
        {"retyped digits are reported again",
         {"123456", "wait", "<", "7", "wait", "ok"},
         {},
         -1,
         {},
         {"123457"}},
        {"showing twice keeps the digits", {"12", "show"}, "12", 2, {}, {}},
        {"a cancelled entry is gone from the next pad",
         {"123456", "wait", "cancel", "show", "ok"},
         "",
         0,
         "请输入支付密码",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a freshly shown pad and an empty paid list.
        _screen->host.removePayPasswordViewFromSuperview();
        _screen->paid.clear();
        show();
        run(c.steps);
        EXPECT_EQ(_screen->paid, c.paid);
        if (c.dots < 0) {
            EXPECT_EQ(pad(), nullptr) << "the pad stays after paying";
            continue;
        }
        ASSERT_NE(pad(), nullptr);
        EXPECT_EQ(field()->text(), c.field);
        EXPECT_EQ(dots(), c.dots);
        // The pad's flag index is expected to match the dot count.
        EXPECT_EQ(pad()->inputSecurityView()->passwordFlagIndex(), c.dots);
        EXPECT_EQ(pad()->detailLabel()->text(), c.description);
    }
}

TEST_F(PayPasswordPad, CancelTakesThePadAndTheDigitsAway) {
    run({"123456", "wait"});
    EXPECT_EQ(_screen->host.payPassword(), "123456");
    // Guarded pointer: the field may be deleted along with the pad, which the check below allows
    // for.
    QPointer<ui::TextField> oldField = field();
    run({"cancel"});
    EXPECT_EQ(pad(), nullptr);
    EXPECT_TRUE(_screen->host.payPassword().isEmpty());
    EXPECT_TRUE(!oldField || (oldField->text().isEmpty() && !oldField->isFirstResponder()));
    EXPECT_TRUE(_screen->paid.isEmpty());

    // Shown again with isSetPay false; the new pad has no dots and its field takes focus.
    show(false);
    EXPECT_EQ(pad()->detailLabel()->text(), "您输入的支付密码将做为默认支付密码");
    EXPECT_EQ(dots(), 0);
    EXPECT_TRUE(field()->isFirstResponder());
}

// The pad holds the keyboard: the digits have it as it comes, Tab goes round its field and buttons,
// never to the navigation bar behind it, and Escape is "取消".
TEST_F(PayPasswordPad, HoldsTheKeyboard) {
    // The screen is rebuilt inside a navigation controller whose bar carries a button counting its
    // taps, so the test can see that neither Tab nor Escape reaches it.
    ui::installKeyboardNavigation();
    _window.reset();
    _screen = ui::ViewController::create<PadScreen>();
    int barTaps = 0;
    _screen->navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::withTitle(QStringLiteral("分享"), [&barTaps] { ++barTaps; }));
    const auto navigation = ui::ViewController::create<ui::NavigationController>(_screen);
    _window = driver::showWindow(navigation);
    show();
    EXPECT_TRUE(field()->isFirstResponder());

    const QList<ui::View*> stops = ui::keyboardFocusChain(_window.get());
    EXPECT_EQ(stops, (QList<ui::View*>{field(), pad()->cancelButton(), pad()->okButton()}));
    // The chain has three stops, so three Tabs go once round and land back on the field.
    for (int tabs = 0; tabs < 3; ++tabs) {
        driver::pressKey(Qt::Key_Tab);
    }
    EXPECT_TRUE(field()->isFirstResponder()) << "round the pad and back to its digits";
    driver::typeOnKeyboard(QStringLiteral("12"));
    EXPECT_EQ(dots(), 2);
    driver::pressKey(Qt::Key_Escape);
    EXPECT_EQ(pad(), nullptr);
    EXPECT_EQ(barTaps, 0);
    _window.reset();
}

TEST_F(PayPasswordPad, WithoutASignedInUserOkSaysToLogIn) {
    // Removed after SetUp has shown the pad, so the pad is up but no user is stored when OK is
    // tapped.
    QFile::remove(UserInfoStore::path());
    run({"123456", "wait", "ok"});
    ASSERT_NE(pad(), nullptr);
    EXPECT_EQ(pad()->detailLabel()->text(), "请先登录");
    EXPECT_TRUE(_screen->paid.isEmpty());
}

TEST_F(PayPasswordPad, TheHiddenFieldIsASecretEntry) {
    run({"123"});
    EXPECT_TRUE(field()->isSecureTextEntry());
    EXPECT_EQ(field()->editor()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(field()->editor()->isUndoAvailable());
    EXPECT_TRUE(field()->editor()->inputMethodHints() & Qt::ImhSensitiveData);
    EXPECT_FALSE(field()->editor()->accessibleName().contains("123"));
    // Cleared first so text left from earlier cannot be mistaken for a copy of the digits; both
    // copy() and Ctrl+C are tried.
    QGuiApplication::clipboard()->clear();
    field()->editor()->selectAll();
    field()->editor()->copy();
    QTest::keyClick(field()->editor(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(QGuiApplication::clipboard()->text().contains("123"));
    EXPECT_EQ(field()->keyboardType(), ui::KeyboardType::NumberPad);
}

// On the 320-point width, the panel is 25 + 270 + 25 and the digit box is 10 + 250 + 10 inside it.
// The buttons are 110 wide at 20 and 145, leaving 15 on each side and between them. The first
// dot's x is 250/12 − 4 ≈ 16.83, the middle of the first of six equal cells less 4, and its y is
// 40 × 0.43 = 17.2.
TEST_F(PayPasswordPad, PanelGeometryOnA320PointScreen) {
    EXPECT_EQ(pad()->mainView()->frame(), QRectF(25, 30, 270, 190));
    const QRectF box = pad()->inputSecurityView()->inputMaskview()->convertRectToView(
        pad()->inputSecurityView()->inputMaskview()->bounds(), pad()->mainView());
    EXPECT_EQ(box, QRectF(10, 60, 250, 40));
    EXPECT_EQ(pad()->cancelButton()->frame(), QRectF(20, 130, 110, 40));
    EXPECT_EQ(pad()->okButton()->frame(), QRectF(145, 130, 110, 40));
    EXPECT_EQ(pad()->frame(), _screen->view()->bounds());
    run({"1"});
    const ui::View* dot = pad()->inputSecurityView()->inputMaskview()->subviews().last();
    EXPECT_EQ(dot->frame(), QRectF(250.0 / 12 - 4, 40 * 0.43, 10, 10));
    driver::saveScreenshot(_window.get(), "pad-empty");
    run({"23"});
    driver::saveScreenshot(_window.get(), "pad-three-dots");
}

} // namespace

// The number pad comes up with the pad: digits typed on the keyboard land in the hidden field at once.
TEST_F(PayPasswordPad, KeysTypedAsSoonAsThePadShowsFillItsBox) {
    // The pad's field editor has keyboard focus right after show(), so keys go to it without a tap
    // first.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_EQ(focused, field()->editor());
    QTest::keyClicks(focused, "123456");
    driver::settle();
    EXPECT_EQ(dots(), 6);
    run({"wait", "ok"});
    EXPECT_EQ(_screen->paid, QStringList({"123456"}));
}

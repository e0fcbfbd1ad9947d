/*
 * Tests TextField and TextView editing through the delegate calls and keyboard notifications they
 * produce. `Recorder` is the delegate of both fields and the text view, and also observes the four
 * keyboard notifications. It appends every call to one list in order, so a test can compare the
 * whole order. The `TextFieldTest` fixture builds two fields and a text view in a shown window,
 * and ends editing when the test finishes. The tests drive typing, taps and return through the
 * driver. They check the order of calls, refusals, secure entry, what a field shows when not
 * editing, keyboard-type filters, the clear button and the text view's change limit.
 */
#include "platform/foundation/notification_center.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/keyboard.h"
#include "platform/ui/controls/tap_gesture_recognizer.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/controls/text_view.h"
#include "platform/ui/core/view_controller.h"
#include "tests/support/driver/driver.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// Records every delegate call and keyboard notification in one list, in order.
class Recorder : public ui::TextFieldDelegate, public ui::TextViewDelegate {
public:
    Recorder() {
        auto& center = foundation::NotificationCenter::defaultCenter();
        for (const QString& name :
             {ui::Keyboard::kWillShowNotification, ui::Keyboard::kDidShowNotification,
              ui::Keyboard::kWillHideNotification, ui::Keyboard::kDidHideNotification}) {
            // Each observer captures its notification's name and appends it on delivery; the token
            // is kept so the destructor can remove the observer.
            _tokens.push_back(center.addObserver(name, [this, name] { calls << name; }));
        }
    }
    // Removing every observer stops the notification centre from calling into a destroyed Recorder
    // in later tests.
    ~Recorder() override {
        for (const auto token : _tokens) {
            foundation::NotificationCenter::defaultCenter().removeObserver(token);
        }
    }

    bool textFieldShouldBeginEditing(ui::TextField* field) override {
        calls << "shouldBegin " + field->placeholder();
        // A false answer here refuses the start of editing; `RefusalsKeepTheFieldAsItIs` switches
        // it to check that nothing changes.
        return allowBegin;
    }
    void textFieldDidBeginEditing(ui::TextField* field) override {
        calls << "didBegin " + field->placeholder();
        // By the time editing has begun, the field must already be first responder.
        EXPECT_TRUE(field->isFirstResponder());
    }
    bool textFieldShouldEndEditing(ui::TextField* field) override {
        calls << "shouldEnd " + field->placeholder();
        return allowEnd;
    }
    void textFieldDidEndEditing(ui::TextField* field) override { calls << "didEnd " + field->placeholder(); }
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField* /*field*/,
                                                                 ui::TextRange range,
                                                                 const QString& string) override {
        calls << QStringLiteral("change %1,%2 '%3'").arg(range.location).arg(range.length).arg(string);
        // Refuses exactly the string "x", so typing "1x3" keeps "13": the refused change leaves
        // the range at 1,0 for the following "3".
        return string != "x";
    }
    bool textFieldShouldReturn(ui::TextField* field) override {
        calls << "return " + field->placeholder();
        // Return resigns the field, which produces the should-end and did-end calls and hides the
        // keyboard.
        field->resignFirstResponder();
        return true;
    }
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView* /*view*/, ui::TextRange range,
                                                        const QString& text) override {
        calls << QStringLiteral("view change %1 '%2'").arg(range.location).arg(text);
        // Refuses a change that would take the length past four. The length is only updated on
        // typed changes, so after setText("ab") it is still 0: "c" passes (0 + 1), "d" passes (3 +
        // 1 = 4), "e" fails (4 + 1 = 5).
        return int(_viewLength + text.size()) <= 4;
    }
    void textViewDidChange(ui::TextView* view) override {
        _viewLength = int(view->text().size());
        calls << "view didChange " + view->text();
    }

    QStringList calls;
    // Both default to allowing, and tests that set them to false must set them back before the
    // fixture ends editing.
    bool allowBegin = true;
    bool allowEnd = true;

private:
    std::vector<foundation::NotificationCenter::Token> _tokens;
    // Updated only in `textViewDidChange`, so a text set by code does not change it.
    int _viewLength = 0;
};

// A screen with two fields (phone, password) and a text view, shown in a window.
class TextFieldTest : public ::testing::Test {
protected:
    TextFieldTest()
        : controller(ui::ViewController::create())
        , phone(new ui::TextField({20, 100, 240, 40}))
        , password(new ui::TextField({20, 160, 240, 40}))
        , notes(new ui::TextView({20, 220, 240, 80})) {
        phone->setPlaceholder("phone");
        password->setPlaceholder("password");
        for (ui::TextField* field : {phone, password}) {
            field->setDelegate(&recorder);
            controller->view()->addSubview(field);
        }
        notes->setDelegate(&recorder);
        controller->view()->addSubview(notes);
        window = driver::showWindow(controller);
    }
    // Ending editing in teardown keeps a field focused and the shared keyboard up from leaking
    // into the next test.
    ~TextFieldTest() override { ui::Responder::endEditingIn(controller->view()); }

    // Declared before the controller and window, so it is destroyed after them and stays a valid
    // delegate while they are torn down.
    Recorder recorder;
    ui::ViewControllerPtr controller;
    ui::TextField* phone;
    ui::TextField* password;
    ui::TextView* notes;
    std::unique_ptr<ui::Window> window;
};

TEST_F(TextFieldTest, DelegateAndKeyboardNotificationsComeInOrder) {
    driver::typeText(phone, "1x3");
    driver::pressReturn(phone);
    EXPECT_EQ(phone->text(), "13");
    // Keyboard notifications come after did-begin and before any character change; the refused "x"
    // still shows as a change request at 1,0.
    EXPECT_EQ(recorder.calls,
              QStringList({"shouldBegin phone", "didBegin phone", "KeyboardWillShowNotification",
                           "KeyboardDidShowNotification", "change 0,0 '1'", "change 1,0 'x'",
                           "change 1,0 '3'", "return phone", "shouldEnd phone", "didEnd phone",
                           "KeyboardWillHideNotification", "KeyboardDidHideNotification"}));
    EXPECT_FALSE(phone->isEditing());
    EXPECT_FALSE(ui::Keyboard::isVisible());
}

TEST_F(TextFieldTest, MovingToAnotherFieldKeepsTheKeyboardUp) {
    driver::tap(phone);
    recorder.calls.clear();
    driver::tap(password);
    // Switching fields asks the new field first, then ends the old one, then begins the new one,
    // with no keyboard hide or show between.
    EXPECT_EQ(recorder.calls,
              QStringList({"shouldBegin password", "shouldEnd phone", "didEnd phone", "didBegin password"}));
    EXPECT_TRUE(password->isFirstResponder());
    EXPECT_TRUE(ui::Keyboard::isVisible());
    // The keyboard takes the bottom 216 points of a 320 by 568 screen: y = 568 - 216 = 352.
    EXPECT_EQ(ui::Keyboard::frame(), QRectF(0, 568 - 216, 320, 216));
}

TEST_F(TextFieldTest, RefusalsKeepTheFieldAsItIs) {
    recorder.allowBegin = false;
    driver::tap(phone);
    EXPECT_FALSE(phone->isEditing());
    EXPECT_FALSE(ui::Keyboard::isVisible());
    recorder.allowBegin = true;
    // The field must be able to begin again once beginning is allowed, so the earlier refusal left
    // no state behind.
    ASSERT_TRUE(phone->becomeFirstResponder());
    recorder.allowEnd = false;
    EXPECT_FALSE(password->becomeFirstResponder());
    // With ending refused, neither moving to the other field nor ending editing in the view can
    // take focus away.
    EXPECT_FALSE(ui::Responder::endEditingIn(controller->view()));
    EXPECT_TRUE(phone->isEditing());
    // Restores ending so the fixture's teardown can end editing.
    recorder.allowEnd = true;
}

TEST_F(TextFieldTest, BackgroundTapEndsEditingAndHidesTheKeyboard) {
    // How a screen ends editing when its background is touched.
    auto* backgroundTap = new ui::TapGestureRecognizer(
        [this](ui::TapGestureRecognizer* /*tap*/) { ui::Responder::endEditingIn(controller->view()); });
    backgroundTap->addToView(controller->view());
    driver::typeText(password, "secret");
    ASSERT_TRUE(ui::Keyboard::isVisible());
    driver::tap(phone);
    // A tap on a field must not reach the background recognizer, or editing would end instead of
    // moving to the field.
    EXPECT_TRUE(phone->isEditing()) << "a tap on a field is the field's";
    driver::tapBackground(controller->view());
    EXPECT_FALSE(phone->isEditing());
    EXPECT_FALSE(ui::Keyboard::isVisible());
    EXPECT_TRUE(recorder.calls.endsWith("KeyboardDidHideNotification"));
    // Only one will-show across both fields, since moving from password to phone kept the keyboard
    // up.
    EXPECT_EQ(recorder.calls.count("KeyboardWillShowNotification"), 1);
}

TEST_F(TextFieldTest, SecureEntryHidesTheTextButKeepsIt) {
    password->setSecureTextEntry(true);
    driver::typeText(password, "abc123");
    EXPECT_EQ(password->text(), "abc123");
    EXPECT_EQ(password->editor()->echoMode(), QLineEdit::Password);
    // Secure entry changes only what the editor displays; `text()` keeps the real characters.
    EXPECT_NE(password->editor()->displayText(), "abc123");
    const QImage shown = driver::grab(password);
    password->setSecureTextEntry(false);
    // Turning secure entry off must redraw the field, so the grab differs from the masked one.
    EXPECT_NE(driver::grab(password), shown);
}

// A field that is not being edited shows the start of its text, its first glyph whole, however long
// the text and however it got there; while editing, the end where the cursor is.
TEST_F(TextFieldTest, AFieldNotBeingEditedShowsTheStartOfItsText) {
    const QString address = QStringLiteral("江苏省南京市鼓楼区中山路18号德基广场二期八楼");
    struct Case {
        const char* name;
        QString text;
        bool edited;
        bool secure;
    };
    const Case cases[] = {{"short", QStringLiteral("南京"), false, false},
                          {"long", address, false, false},
                          {"long after editing ended", address, true, false},
                          {"secure", address.repeated(2), false, true}};
    auto* reference = new ui::TextField({20, 400, 240, 40});
    controller->view()->addSubview(reference);
    for (const Case& c : cases) {
        // Both fields share the secure setting, so the reference masks or shows its two characters
        // the same way.
        for (ui::TextField* field : {phone, reference}) {
            field->setSecureTextEntry(c.secure);
        }
        // The edited case starts with four characters set by code and types the rest, so the
        // field's scroll position comes from typing.
        phone->setText(c.edited ? c.text.left(4) : c.text);
        if (c.edited) {
            driver::typeText(phone, c.text.mid(4));
            ASSERT_EQ(phone->text(), c.text) << c.name;
            ui::Responder::endEditingIn(controller->view());
        }
        // The first two characters, drawn where a field showing only them draws them.
        reference->setText(c.text.left(2));
        driver::settle();
        const double shownWidth =
            QFontMetricsF(reference->editor()->font()).horizontalAdvance(reference->editor()->displayText());
        const QRect start(0, 0, int(shownWidth), int(phone->frame().height()));
        // The left strip of the phone field must draw exactly like a field holding only the first
        // two characters, so its text starts at its left edge.
        EXPECT_EQ(driver::grab(phone).copy(start), driver::grab(reference).copy(start)) << c.name;
    }
}

TEST_F(TextFieldTest, KeyboardTypeLimitsWhatCanBeTyped) {
    struct Case {
        ui::KeyboardType type;
        QString typed;
        QString kept;
    };
    const Case cases[] = {{ui::KeyboardType::NumberPad, "1a2b3", "123"},
                          {ui::KeyboardType::PhonePad, "+86 138", "+86138"},
                          {ui::KeyboardType::Default, "中文ab", "中文ab"}};
    for (const Case& c : cases) {
        phone->setText({});
        phone->setKeyboardType(c.type);
        driver::typeText(phone, c.typed);
        EXPECT_EQ(phone->text(), c.kept);
    }
}

TEST_F(TextFieldTest, EditingChangedOnTypingNotOnSetText) {
    int changes = 0;
    phone->addActionForControlEvents([&] { ++changes; }, ui::ControlEventEditingChanged);
    phone->setText("138");
    EXPECT_EQ(changes, 0);
    driver::typeText(phone, "00");
    // Typing "00" sends one editing-changed event per typed character, 2 in all, while setText
    // sent none.
    EXPECT_EQ(changes, 2);
}

TEST_F(TextFieldTest, ClearButtonShowsWhileEditingAndClears) {
    phone->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    phone->setText("138");
    auto clearButton = [this] {
        for (auto* child : phone->findChildren<ui::Button*>()) {
            // The clear button is found among the field's child buttons by its accessible name.
            if (child->accessibleName() == "clear") {
                return child;
            }
        }
        return static_cast<ui::Button*>(nullptr);
    };
    ASSERT_NE(clearButton(), nullptr);
    EXPECT_FALSE(clearButton()->isVisible());
    phone->becomeFirstResponder();
    EXPECT_TRUE(clearButton()->isVisible());
    // While editing, the editor's right edge must not pass the clear button's left edge, so the
    // two never overlap.
    EXPECT_LE(phone->editor()->geometry().right(), clearButton()->frame().left());
    driver::tap(clearButton());
    EXPECT_EQ(phone->text(), "");
    // Clearing empties the text but keeps the field editing.
    EXPECT_TRUE(phone->isEditing());
}

TEST_F(TextFieldTest, TextViewAsksBeforeEachChangeAndReportsTypedChanges) {
    notes->setText("ab");
    // Only text view calls contain "view", so the filter leaves the field calls out.
    EXPECT_TRUE(recorder.calls.filter("view").isEmpty()) << "setText is not a typed change";
    notes->editor()->moveCursor(QTextCursor::End);
    driver::typeText(notes, "cde");
    // The fifth character is refused, so the text stops at "abcd".
    EXPECT_EQ(notes->text(), "abcd");
    EXPECT_EQ(recorder.calls.filter("view"),
              QStringList({"view change 2 'c'", "view didChange abc", "view change 3 'd'",
                           "view didChange abcd", "view change 4 'e'"}));
    EXPECT_TRUE(ui::Keyboard::isVisible());
    notes->setEditable(false);
    // Turning editing off resigns the text view, and it then refuses to become first responder
    // again.
    EXPECT_FALSE(notes->isFirstResponder());
    EXPECT_FALSE(notes->becomeFirstResponder());
}

} // namespace

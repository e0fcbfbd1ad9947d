/*
 * Tests the accessibility layer that installAccessibility sets up, through Qt's QAccessible
 * interfaces, by comparing what an assistive tool reads and can do with what the views show and do
 * on a real tap. A fixture puts each view on a shown 320×568 top-level view, so clicks sent to its
 * window reach the view as a touch would. Most tests build views, query their interfaces and check
 * role, name, actions, states, relations, child order or text. The press tests build each case
 * twice, once clicked and once pressed through the action interface, and require the two logs to
 * match. Small helpers log tap-recogniser and control-event callbacks into QStringLists.
 */
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/controls/tap_gesture_recognizer.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/controls/text_view.h"
#include "platform/ui/lists/segmented_control.h"
#include "platform/ui/lists/switch.h"
#include "platform/ui/lists/table_view.h"
#include "platform/ui/lists/table_view_cell.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Qt's standard action names; an expected action list must hold them in the same order the
// interface reports them.
const QString kPress = QAccessibleActionInterface::pressAction();
const QString kFocus = QAccessibleActionInterface::setFocusAction();
const QString kToggle = QAccessibleActionInterface::toggleAction();

// A shown top-level view to put the view under test on, so taps reach it as on screen.
class AccessibilityTest : public ::testing::Test {
protected:
    // Installed once for the whole suite, before any fixture's SetUp builds a view.
    static void SetUpTestSuite() { ui::installAccessibility(); }

    // Every test gets a fresh shown root; every frame used below fits inside its 320×568 points,
    // so clicks at a view's points land in the window.
    void SetUp() override {
        _root = std::make_unique<ui::View>(QRectF(0, 0, 320, 568));
        _root->show();
        // Waiting for exposure means the root's window is on screen before any click sent through
        // windowHandle().
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_root.get()));
    }

    // Returns the same pointer with its own type, so a call can be chained, as in add(new
    // ui::Label(...))->setText(...).
    template <typename T> T* add(T* view) {
        _root->addSubview(view);
        view->show();
        return view;
    }

    // A real click at a point of the view (its centre by default), sent to the window like a touch.
    void click(QWidget* view, std::optional<QPointF> point = std::nullopt) {
        // Maps the point from the view into root coordinates. With no point given, the centre of
        // the view's own rect is used: a 100×40 button at (10, 10) has its centre at (50, 20),
        // which maps to (60, 30) in the window.
        const QPoint inWindow =
            view->mapTo(_root.get(), point.value_or(QRectF(view->rect()).center()).toPoint());
        // The click goes to the root's QWindow rather than to the widget, so it is routed by the
        // window the way a touch is. This is why an overlay covering the root can catch it.
        QTest::mouseClick(_root->windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
    }

    std::unique_ptr<ui::View> _root;
};

// queryAccessibleInterface returns null for an object without an interface; only the kinds test
// asserts non-null, and the other tests use the result directly.
QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// Gives an empty list when there is no action interface, so "offers no actions" compares equal
// whether the interface lacks actions or lacks the action interface.
QStringList actionsOf(QAccessibleInterface* accessible) {
    return accessible->actionInterface() ? accessible->actionInterface()->actionNames() : QStringList();
}

// Turns on user interaction first, then attaches a recogniser whose callback logs "tap N", where N
// is the recogniser state as an int. A recognised tap therefore logs the number of
// GestureRecognizerState::Ended. The recogniser is returned so a case can add a shouldReceiveTouch
// callback, and the log is captured by pointer, so it must outlive the view.
ui::TapGestureRecognizer* recogniseTaps(ui::View* view, QStringList* log) {
    view->setUserInteractionEnabled(true);
    auto* recognizer = new ui::TapGestureRecognizer([log](ui::TapGestureRecognizer* recognizer) {
        *log << QStringLiteral("tap %1").arg(int(recognizer->state()));
    });
    recognizer->addToView(view);
    return recognizer;
}

// A button does something when tapped; one that does nothing offers no press.
ui::Button* withAction(ui::Button* button) {
    // An empty touch-up-inside handler is enough; the cases show that a button without one reads
    // as static text or a graphic and offers no press.
    button->addActionForControlEvents([] {}, ui::ControlEventTouchUpInside);
    return button;
}

// One row of the kinds table: kind labels the trace, make builds a fresh unparented view, and
// role, name and actions are what its interface must report.
struct KindCase {
    const char* kind;
    std::function<ui::View*()> make;
    QAccessible::Role role;
    QString name;
    QStringList actions;
};

// Each case's view is added to the root, checked and deleted before the next, so the parent checks
// always compare against the root's own interface.
TEST_F(AccessibilityTest, EachKindOfViewReportsItsRoleNameAndActions) {
    QStringList log;
    const std::vector<KindCase> cases = {
        {"label",
         [] {
             // A plain label reads as static text named by its text, with no actions.
             auto* label = new ui::Label({10, 10, 200, 30});
             label->setText(QStringLiteral("限时抢购"));
             return label;
         },
         QAccessible::StaticText,
         QStringLiteral("限时抢购"),
         {}},
        {"label with a tap recogniser",
         [&log] {
             // Adding a tap recogniser turns the same label into a push button offering press.
             auto* label = new ui::Label({10, 10, 200, 30});
             label->setText(QStringLiteral("更多"));
             recogniseTaps(label, &log);
             return label;
         },
         QAccessible::PushButton,
         QStringLiteral("更多"),
         {kPress}},
        {"button",
         [] {
             auto* button = new ui::Button(ui::ButtonType::System, {10, 10, 100, 40});
             button->setTitleForState(QStringLiteral("登录"), ui::ControlStateNormal);
             return withAction(button);
         },
         QAccessible::PushButton,
         QStringLiteral("登录"),
         {kPress}},
        {"button showing its selected title",
         [] {
             // The name follows the title for the current state, so a selected button is read by
             // its selected title.
             auto* button = new ui::Button(ui::ButtonType::Custom, {10, 10, 100, 40});
             button->setTitleForState(QStringLiteral("关注"), ui::ControlStateNormal);
             button->setTitleForState(QStringLiteral("已关注"), ui::ControlStateSelected);
             button->setSelected(true);
             return withAction(button);
         },
         QAccessible::PushButton,
         QStringLiteral("已关注"),
         {kPress}},
        {"disabled button",
         [] {
             // Disabling keeps the push-button role and the name but takes away press.
             auto* button = new ui::Button(ui::ButtonType::System, {10, 10, 100, 40});
             button->setTitleForState(QStringLiteral("提交"), ui::ControlStateNormal);
             button->setEnabled(false);
             return withAction(button);
         },
         QAccessible::PushButton,
         QStringLiteral("提交"),
         {}},
        {"button that does nothing on a tap",
         [] {
             // Without any touch-up-inside action the button is read as static text, not as a
             // button.
             auto* button = new ui::Button(ui::ButtonType::Custom, {10, 10, 100, 40});
             button->setTitleForState(QStringLiteral("已经结束"), ui::ControlStateNormal);
             return button;
         },
         QAccessible::StaticText,
         QStringLiteral("已经结束"),
         {}},
        {"picture button that does nothing on a tap",
         [] {
             // With neither title nor action, the small button reads as a graphic with an empty
             // name.
             return new ui::Button(ui::ButtonType::Custom, {10, 10, 10, 16});
         },
         QAccessible::Graphic,
         QString(),
         {}},
        {"image view with a tap recogniser",
         [&log] {
             auto* image = new ui::ImageView(QRectF(10, 10, 80, 80));
             ui::setAccessibilityLabel(image, QStringLiteral("选择头像"));
             recogniseTaps(image, &log);
             return image;
         },
         QAccessible::PushButton,
         QStringLiteral("选择头像"),
         {kPress}},
        {"icon-only button with an accessibility label",
         [] {
             // An icon button without a title takes its name from the accessibility label.
             auto* button = new ui::Button(ui::ButtonType::Custom, {10, 10, 40, 40});
             ui::setAccessibilityLabel(button, QStringLiteral("分享"));
             return withAction(button);
         },
         QAccessible::PushButton,
         QStringLiteral("分享"),
         {kPress}},
        {"image view with an accessibility label",
         [] {
             auto* image = new ui::ImageView(QRectF(10, 10, 80, 80));
             ui::setAccessibilityLabel(image, QStringLiteral("商品图片"));
             return image;
         },
         QAccessible::Graphic,
         QStringLiteral("商品图片"),
         {}},
        {"image view without one",
         [] { return new ui::ImageView(QRectF(10, 10, 80, 80)); },
         QAccessible::Graphic,
         QString(),
         {}},
        {"empty text field",
         [] {
             // A text field is named by its placeholder whether it is empty, filled or secure, as
             // these three cases show, and it offers the focus action only.
             auto* field = new ui::TextField({10, 10, 200, 40});
             field->setPlaceholder(QStringLiteral("请输入手机号"));
             return field;
         },
         QAccessible::EditableText,
         QStringLiteral("请输入手机号"),
         {kFocus}},
        {"filled text field",
         [] {
             auto* field = new ui::TextField({10, 10, 200, 40});
             field->setPlaceholder(QStringLiteral("请输入手机号"));
             field->setText(QStringLiteral("13800000000"));
             return field;
         },
         QAccessible::EditableText,
         QStringLiteral("请输入手机号"),
         {kFocus}},
        {"filled secure field",
         [] {
             auto* field = new ui::TextField({10, 10, 200, 40});
             field->setPlaceholder(QStringLiteral("请输入密码"));
             field->setSecureTextEntry(true);
             field->setText(QStringLiteral("s3cret"));
             return field;
         },
         QAccessible::EditableText,
         QStringLiteral("请输入密码"),
         {kFocus}},
        {"text view",
         [] {
             // The hint, not the text, names an editable text view.
             auto* textView = new ui::TextView({10, 10, 200, 80});
             textView->setText(QStringLiteral("物流很快"));
             ui::setAccessibilityHint(textView, QStringLiteral("请写下您的评价"));
             return textView;
         },
         QAccessible::EditableText,
         QStringLiteral("请写下您的评价"),
         {kFocus}},
        {"read-only text view",
         [] {
             // Made read-only, the view turns into static text named by its text, yet it still
             // offers focus.
             auto* textView = new ui::TextView({10, 10, 200, 80});
             textView->setText(QStringLiteral("订单已发货"));
             textView->setEditable(false);
             return textView;
         },
         QAccessible::StaticText,
         QStringLiteral("订单已发货"),
         {kFocus}},
        {"plain view",
         [] {
             // A plain view with no recogniser is a client with no name or actions.
             return new ui::View({10, 10, 50, 50});
         },
         QAccessible::Client,
         QString(),
         {}},
        {"plain view with a tap recogniser",
         [&log] {
             auto* view = new ui::View({10, 10, 50, 50});
             recogniseTaps(view, &log);
             return view;
         },
         QAccessible::PushButton,
         QString(),
         {kPress}},
        {"panel with a tap recogniser behind the controls it holds",
         [&log] {
             // A recogniser on a view that holds controls does not make it a button: it stays a
             // client with no actions, unlike the bare view above.
             auto* view = new ui::View({10, 10, 300, 200});
             recogniseTaps(view, &log);
             auto* field = new ui::TextField({10, 10, 200, 40});
             view->addSubview(field);
             auto* label = new ui::Label({10, 60, 200, 30});
             label->setText(QStringLiteral("收货人姓名："));
             view->addSubview(label);
             return view;
         },
         QAccessible::Client,
         QString(),
         {}},
        {"plain view with custom actions",
         [&log] {
             // Custom actions follow press in the order they were added.
             auto* view = new ui::View({10, 10, 50, 50});
             recogniseTaps(view, &log);
             ui::addAccessibilityCustomAction(view, QStringLiteral("摇一摇"), [] {});
             ui::addAccessibilityCustomAction(view, QStringLiteral("收藏"), [] {});
             return view;
         },
         QAccessible::PushButton,
         QString(),
         {kPress, QStringLiteral("摇一摇"), QStringLiteral("收藏")}},
    };
    for (const KindCase& kindCase : cases) {
        SCOPED_TRACE(kindCase.kind);
        // make() runs here, inside the loop, so every case starts from a new view.
        ui::View* view = add(kindCase.make());
        QAccessibleInterface* interface = accessible(view);
        ASSERT_NE(interface, nullptr);
        EXPECT_EQ(interface->role(), kindCase.role);
        EXPECT_EQ(interface->text(QAccessible::Name), kindCase.name);
        EXPECT_EQ(actionsOf(interface), kindCase.actions);
        // The view must report the root as its parent.
        EXPECT_EQ(interface->parent(), accessible(_root.get()));
        // The view must also be reachable downwards, as one of the root's children.
        EXPECT_GE(interface->parent()->indexOfChild(interface), 0) << "reachable from its superview";
        // Deleting each view keeps the root holding only one case at a time.
        delete view;
    }
}

// Parts a view draws with subviews are not items of their own: a button is read once.
TEST_F(AccessibilityTest, ButtonsAndFieldsHideTheWidgetsTheyAreMadeOf) {
    // The button's title and the field's editor are subviews, yet neither interface reports any
    // children.
    auto* button = add(new ui::Button(ui::ButtonType::System, {10, 10, 100, 40}));
    button->setTitleForState(QStringLiteral("登录"), ui::ControlStateNormal);
    auto* field = add(new ui::TextField({10, 60, 200, 40}));
    field->setPlaceholder(QStringLiteral("请输入手机号"));

    EXPECT_EQ(accessible(button)->childCount(), 0);
    EXPECT_EQ(accessible(field)->childCount(), 0);
    // Focus lands on the field's editor; it reads as the field.
    QAccessibleInterface* editor = accessible(field->editor());
    // The inner editor takes the field's role and placeholder name, so focus moving onto it
    // announces the field.
    EXPECT_EQ(editor->role(), QAccessible::EditableText);
    EXPECT_EQ(editor->text(QAccessible::Name), QStringLiteral("请输入手机号"));
}

// Each case records what a view does on a tap; a press through the interface must do the same.
struct PressCase {
    const char* kind;
    std::function<ui::View*(QStringList* log)> make;
    QStringList expected;
    // Switches use the toggle action here; every other case presses.
    QString action = kPress;
    // The tap's point in the view; its centre when not set.
    std::optional<QPointF> tapAt = std::nullopt;
    // The interface pressed; the view's own when not set.
    std::function<QAccessibleInterface*(ui::View*)> pressed = [](ui::View* view) { return accessible(view); };
};

// Three segments of 80 points each.
ui::SegmentedControl* makeSegments(QStringList* log) {
    // The control is 240 wide at x 20 and each of its three segments is 80 wide, so in the
    // control's own coordinates segment i spans x 80·i to 80·i+80.
    auto* control = new ui::SegmentedControl(
        {QStringLiteral("全部"), QStringLiteral("待付款"), QStringLiteral("待收货")});
    control->setFrame({20, 20, 240, 30});
    for (int index = 0; index < 3; ++index) {
        control->setWidthForSegmentAtIndex(80, index);
    }
    // Selection is set before the value-changed action is added, so it never appears in the log.
    control->setSelectedSegmentIndex(0);
    control->addActionForControlEvents(
        [control, log] { *log << QStringLiteral("changed to %1").arg(control->selectedSegmentIndex()); },
        ui::ControlEventValueChanged);
    return control;
}

// Each case is clicked on one copy and pressed on a fresh copy, so the first copy's state cannot
// leak into the second. Both logs must equal the expected log.
TEST_F(AccessibilityTest, PressDoesWhatATapDoes) {
    const std::vector<PressCase> cases = {
        {"button: touch down, then touch up inside, each in the order added",
         [](QStringList* log) {
             // The expected log holds touch down, then both touch-up-inside handlers in the order
             // added; the touch-up-outside handler must not run.
             auto* button = new ui::Button(ui::ButtonType::System, {10, 10, 100, 40});
             button->setTitleForState(QStringLiteral("登录"), ui::ControlStateNormal);
             button->addActionForControlEvents([log] { *log << "down"; }, ui::ControlEventTouchDown);
             button->addActionForControlEvents([log] { *log << "up 1"; }, ui::ControlEventTouchUpInside);
             button->addActionForControlEvents([log] { *log << "up 2"; }, ui::ControlEventTouchUpInside);
             button->addActionForControlEvents([log] { *log << "outside"; }, ui::ControlEventTouchUpOutside);
             return button;
         },
         {"down", "up 1", "up 2"}},
        {"label with a tap recogniser",
         [](QStringList* log) {
             auto* label = new ui::Label({10, 10, 200, 30});
             label->setText(QStringLiteral("更多"));
             recogniseTaps(label, log);
             return label;
         },
         {QStringLiteral("tap %1").arg(int(ui::GestureRecognizerState::Ended))}},
        {"image view with a tap recogniser",
         [](QStringList* log) {
             auto* image = new ui::ImageView(QRectF(10, 10, 80, 80));
             recogniseTaps(image, log);
             return image;
         },
         {QStringLiteral("tap %1").arg(int(ui::GestureRecognizerState::Ended))}},
        {"recogniser that declines the touch",
         [](QStringList* log) {
             // The recogniser's shouldReceiveTouch callback logs "asked" and refuses the touch, so
             // only "asked" is logged; a press must consult the same callback and stop there.
             auto* view = new ui::View({10, 10, 50, 50});
             recogniseTaps(view, log)->setShouldReceiveTouch([log](ui::View*) {
                 *log << "asked";
                 return false;
             });
             return view;
         },
         {"asked"}},
        {"switch: flips, then value changed",
         [](QStringList* log) {
             // A switch starts off; the flip happens before value changed, so the handler logs
             // "on".
             auto* control = new ui::Switch({10, 10, 51, 31});
             control->addActionForControlEvents([control, log] { *log << (control->isOn() ? "on" : "off"); },
                                                ui::ControlEventValueChanged);
             return control;
         },
         {"on"},
         kToggle},
        {"segment",
         makeSegments,
         {"changed to 2"},
         kPress,
         QPointF(200, 15),
         [](ui::View* view) { return accessible(view)->child(2); }},
        {"the selected segment",
         makeSegments,
         {},
         kPress,
         QPointF(40, 15),
         [](ui::View* view) { return accessible(view)->child(0); }},
    };
    for (const PressCase& pressCase : cases) {
        SCOPED_TRACE(pressCase.kind);
        QStringList tapped;
        ui::View* tappedView = add(pressCase.make(&tapped));
        // For the segment cases, the point (200, 15) falls in segment 2, which spans 160 to 240,
        // and it is pressed as child(2). The point (40, 15) falls in segment 0, which is already
        // selected, so no value change is logged.
        click(tappedView, pressCase.tapAt);
        delete tappedView;

        QStringList pressed;
        ui::View* pressedView = add(pressCase.make(&pressed));
        QAccessibleInterface* interface = pressCase.pressed(pressedView);
        // Asserting the action is offered keeps a case whose expected log is empty from passing
        // merely because nothing was there to do.
        ASSERT_TRUE(interface->actionInterface()->actionNames().contains(pressCase.action));
        interface->actionInterface()->doAction(pressCase.action);

        EXPECT_EQ(tapped, pressCase.expected);
        // A press must give the same calls as the tap, in the same order.
        EXPECT_EQ(pressed, tapped);
        delete pressedView;
    }
}

TEST_F(AccessibilityTest, SegmentsAreTabsNamedByTheirTitles) {
    QStringList log;
    ui::SegmentedControl* control = add(makeSegments(&log));
    QAccessibleInterface* interface = accessible(control);
    // The control exposes exactly one child per segment.
    ASSERT_EQ(interface->childCount(), 3);
    QStringList names;
    for (int index = 0; index < 3; ++index) {
        QAccessibleInterface* segment = interface->child(index);
        EXPECT_EQ(segment->role(), QAccessible::PageTab);
        EXPECT_EQ(segment->parent(), interface);
        EXPECT_EQ(interface->indexOfChild(segment), index);
        // Only the first segment is selected, as set in makeSegments.
        EXPECT_EQ(segment->state().selected, index == 0);
        names << segment->text(QAccessible::Name);
    }
    EXPECT_EQ(names, QStringList({"全部", "待付款", "待收货"}));
    // Segment 1 starts 80 points into the control, and its rect in screen coordinates is 80 wide
    // by the control's height of 30.
    EXPECT_EQ(interface->child(1)->rect(), QRect(control->mapToGlobal(QPoint(80, 0)), QSize(80, 30)));

    // The later checks use the same interface, so segment names and selection must follow changes
    // made after it was queried.
    control->setTitleForSegmentAtIndex(QStringLiteral("已完成"), 2);
    control->setSelectedSegmentIndex(2);
    EXPECT_EQ(interface->child(2)->text(QAccessible::Name), QStringLiteral("已完成"));
    EXPECT_TRUE(interface->child(2)->state().selected);
}

// Rows of fruit with their prices; records what the table tells its delegate.
class FruitTable : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // The row count comes from kFruit, so there are three rows.
    int tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/, int /*section*/) override {
        return int(kFruit.size());
    }
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override {
        // Uses the "fruit" identifier registered in the test, so every cell is a Value1 cell with
        // a text label and a detail label.
        ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("fruit"));
        cell->textLabel()->setText(kFruit[indexPath.row].first);
        cell->detailTextLabel()->setText(kFruit[indexPath.row].second);
        return cell;
    }
    // Selection and deselection callbacks are logged so that a tap and a press can be compared.
    void tableViewDidSelectRowAtIndexPath(ui::TableView* /*tableView*/,
                                          const ui::IndexPath& indexPath) override {
        log << QStringLiteral("selected %1").arg(indexPath.row);
    }
    void tableViewDidDeselectRowAtIndexPath(ui::TableView* /*tableView*/,
                                            const ui::IndexPath& indexPath) override {
        log << QStringLiteral("deselected %1").arg(indexPath.row);
    }

    // Each row's name and price; the price fills the detail label.
    const std::vector<std::pair<QString, QString>> kFruit = {
        {QStringLiteral("苹果"), QStringLiteral("¥5.5")},
        {QStringLiteral("香蕉"), QStringLiteral("¥3")},
        {QStringLiteral("橙子"), QStringLiteral("¥4")},
    };
    QStringList log;
};

TEST_F(AccessibilityTest, TableRowsReadTheirTextsAndPressingOneSelectsItAsATap) {
    FruitTable fruit;
    auto* table = add(new ui::TableView(ui::TableViewStyle::Plain, {0, 0, 320, 400}));
    table->registerCellFactoryForReuseIdentifier(
        [] { return new ui::TableViewCell(ui::TableViewCellStyle::Value1, QStringLiteral("fruit")); },
        QStringLiteral("fruit"));
    table->setDataSource(&fruit);
    table->setDelegate(&fruit);
    table->reloadData();
    // Polls until all three cells are visible, since the rows are read from them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->visibleCells().size() == 3; }));

    QAccessibleInterface* interface = accessible(table);
    EXPECT_EQ(interface->role(), QAccessible::List);
    QStringList rows;
    // The table may also have children that are not rows, so only list items are collected.
    for (int index = 0; index < interface->childCount(); ++index) {
        QAccessibleInterface* child = interface->child(index);
        if (child->role() == QAccessible::ListItem) {
            rows << child->text(QAccessible::Name);
            EXPECT_EQ(actionsOf(child), QStringList{kPress});
        }
    }
    // Sorted because the order in which the table lists its rows is not what is being tested here;
    // each name is the text and the detail joined by ", ".
    rows.sort();
    EXPECT_EQ(rows, QStringList({"橙子, ¥4", "苹果, ¥5.5", "香蕉, ¥3"}));

    auto row = [&](int index) {
        return table->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(index, 0));
    };
    // A real click on row 1 selects it and notifies the delegate.
    click(row(1));
    const QStringList tapped = fruit.log;
    fruit.log.clear();
    // Deselecting in code adds nothing to the log, as the later equality shows, and leaves row 1
    // unselected, so the press selects it again rather than toggling it off.
    table->deselectRowAtIndexPathAnimated(ui::IndexPath::forRowInSection(1, 0), false);
    accessible(row(1))->actionInterface()->doAction(kPress);
    EXPECT_EQ(tapped, QStringList{"selected 1"});
    EXPECT_EQ(fruit.log, tapped);
    // The pressed row reports itself as selected.
    EXPECT_TRUE(accessible(row(1))->state().selected);

    // A row that takes no touches is only read: it offers nothing to press.
    row(2)->setUserInteractionEnabled(false);
    // Once row 2 stops taking touches it offers no actions but keeps its name.
    EXPECT_TRUE(actionsOf(accessible(row(2))).isEmpty());
    EXPECT_EQ(accessible(row(2))->text(QAccessible::Name), QStringLiteral("橙子, ¥4"));
}

TEST_F(AccessibilityTest, ACustomActionRunsItsOwnHandlerAndADisabledViewOffersNone) {
    QStringList log;
    auto* card = add(new ui::View({10, 10, 260, 200}));
    ui::addAccessibilityCustomAction(card, QStringLiteral("摇一摇"), [&log] { log << "shake"; });
    ui::addAccessibilityCustomAction(card, QStringLiteral("收藏"), [&log] { log << "follow"; });
    QAccessibleActionInterface* actions = accessible(card)->actionInterface();
    // Each custom action runs only its own handler. Press on this card has no tap to stand in for,
    // so it adds nothing: the log holds just two entries.
    actions->doAction(QStringLiteral("收藏"));
    actions->doAction(QStringLiteral("摇一摇"));
    actions->doAction(kPress);
    EXPECT_EQ(log, QStringList({"follow", "shake"}));

    // Disabling the card removes its actions. The action interface fetched earlier still accepts
    // the call, but the handler does not run.
    card->setEnabled(false);
    EXPECT_TRUE(actionsOf(accessible(card)).isEmpty());
    actions->doAction(QStringLiteral("摇一摇"));
    EXPECT_EQ(log.size(), 2);
}

TEST_F(AccessibilityTest, PressOnADisabledButtonSendsNothing) {
    QStringList log;
    auto* button = add(new ui::Button(ui::ButtonType::System, {10, 10, 100, 40}));
    button->addActionForControlEvents([&log] { log << "up"; }, ui::ControlEventTouchUpInside);
    button->setEnabled(false);
    // The press is sent even though a disabled button does not offer it, and nothing must be
    // logged.
    accessible(button)->actionInterface()->doAction(kPress);
    EXPECT_TRUE(log.isEmpty());
}

// A press reaches no further than a tap: not through the overlay that covers the screen.
TEST_F(AccessibilityTest, PressOnACoveredButtonSendsNothingAsATap) {
    QStringList log;
    auto* button = add(new ui::Button(ui::ButtonType::System, {10, 10, 100, 40}));
    button->addActionForControlEvents([&log] { log << "up"; }, ui::ControlEventTouchUpInside);
    // The overlay covers the root, so the click must reach nothing and the press must behave the
    // same.
    ui::ProgressOverlay* overlay = ui::ProgressOverlay::showOnView(_root.get(), false);
    click(button);
    accessible(button)->actionInterface()->doAction(kPress);
    EXPECT_TRUE(log.isEmpty());

    overlay->dismiss(false);
    // Polls until the overlay has gone from the root before pressing again, after which the press
    // reaches the button.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui::ProgressOverlay::overlaysForView(_root.get()).isEmpty(); }));
    accessible(button)->actionInterface()->doAction(kPress);
    EXPECT_EQ(log, QStringList{"up"});
}

TEST_F(AccessibilityTest, FocusActionStartsEditingAsATapOnTheField) {
    QStringList log;
    auto* field = add(new ui::TextField({10, 10, 200, 40}));
    field->addActionForControlEvents([&log] { log << "began"; }, ui::ControlEventEditingDidBegin);
    // The focus action must make the field first responder, fire editing-did-begin once, and leave
    // the interface reporting focus.
    accessible(field)->actionInterface()->doAction(kFocus);
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(log, QStringList{"began"});
    EXPECT_TRUE(accessible(field)->state().focused);
}

TEST_F(AccessibilityTest, FieldTextIsReadThroughTheTextInterface) {
    auto* field = add(new ui::TextField({10, 10, 200, 40}));
    field->setText(QStringLiteral("13800000000"));
    // QLineEdit's setSelection takes a start and a length, so (3, 4) selects offsets 3 to 7, which
    // is the pair expected below.
    field->editor()->setSelection(3, 4);
    QAccessibleTextInterface* text = accessible(field)->textInterface();
    ASSERT_NE(text, nullptr);
    // The field holds 11 characters, which is the count expected here.
    EXPECT_EQ(text->characterCount(), 11);
    EXPECT_EQ(text->text(0, 3), QStringLiteral("138"));
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(3, 7));
    EXPECT_EQ(accessible(field)->text(QAccessible::Value), QStringLiteral("13800000000"));
}

// Every text any interface of the field or its editor gives.
QStringList everythingReadable(QAccessibleInterface* accessible) {
    QStringList texts;
    for (auto type : {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help,
                      QAccessible::Accelerator}) {
        texts << accessible->text(type);
    }
    if (QAccessibleTextInterface* text = accessible->textInterface()) {
        texts << text->text(0, text->characterCount()) << text->text(0, 100);
        int start = 0;
        int end = 0;
        texts << text->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
    }
    if (QAccessibleValueInterface* value = accessible->valueInterface()) {
        texts << value->currentValue().toString();
    }
    return texts;
}

TEST_F(AccessibilityTest, SecureFieldNeverExposesItsText) {
    const QString secret = QStringLiteral("s3cret-pass");
    auto* field = add(new ui::TextField({10, 10, 200, 40}));
    field->setPlaceholder(QStringLiteral("请输入密码"));
    field->setSecureTextEntry(true);
    field->setText(secret);
    // Everything is selected, to check that a selection reveals nothing either.
    field->editor()->selectAll();

    // Both the field and its editor are checked, since focus can land on either one.
    for (QAccessibleInterface* interface : {accessible(field), accessible(field->editor())}) {
        SCOPED_TRACE(interface->object()->metaObject()->className());
        for (const QString& text : everythingReadable(interface)) {
            EXPECT_FALSE(text.contains(QStringLiteral("s3cret"))) << text.toStdString();
        }
        // The text range reads as empty, while characterCount still gives the real length.
        EXPECT_EQ(interface->textInterface()->text(0, 100), QString()) << "a password field's text";
        EXPECT_EQ(interface->textInterface()->characterCount(), secret.size());
        // The value is one bullet (U+2022) per character, here 11, giving the length but no
        // content.
        EXPECT_EQ(interface->text(QAccessible::Value), QString(secret.size(), QChar(0x2022)))
            << "how much is in, never what";
        // Even with everything selected, no selection is reported.
        EXPECT_EQ(interface->textInterface()->selectionCount(), 0);
        EXPECT_TRUE(interface->state().passwordEdit);
    }
}

// A form row: the label on the left names what sits right of it, whatever it is.
TEST_F(AccessibilityTest, FieldsSwitchesAndToggleControlsAreNamedByTheLabelBesideThem) {
    struct Row {
        const char* kind;
        std::function<ui::View*()> make;
        QAccessible::Role role;
    };
    // Each row's view sits at x 100 with y 10 or 15, to the right of the first label (x 10 to 90,
    // y 10 to 50); the second label at y 100 is not beside it.
    const std::vector<Row> rows = {
        {"field with a placeholder",
         [] {
             auto* field = new ui::TextField({100, 10, 200, 40});
             field->setPlaceholder(QStringLiteral("请输入姓名"));
             field->setText(QStringLiteral("李小鱼"));
             return field;
         },
         QAccessible::EditableText},
        {"switch",
         [] {
             return new ui::Switch({100, 15, 51, 31});
         },
         QAccessible::CheckBox},
        {"toggle control",
         [] {
             // A plain control that flips its selection on touch-up-inside and carries the toggle
             // trait reads as a check box.
             auto* box = new ui::Control({100, 15, 20, 20});
             box->addActionForControlEvents([box] { box->setSelected(!box->isSelected()); },
                                            ui::ControlEventTouchUpInside);
             ui::setAccessibilityTraits(box, ui::AccessibilityTraitToggle);
             return box;
         },
         QAccessible::CheckBox},
    };
    add(new ui::Label({10, 10, 80, 40}))->setText(QStringLiteral("收件人"));
    add(new ui::Label({10, 100, 80, 40}))->setText(QStringLiteral("另一行"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        ui::View* view = add(row.make());
        QAccessibleInterface* interface = accessible(view);
        EXPECT_EQ(interface->role(), row.role);
        // The name comes from the label beside the view, not from the placeholder or the text.
        EXPECT_EQ(interface->text(QAccessible::Name), QStringLiteral("收件人"));
        delete view;
    }

    auto* field = add(new ui::TextField({100, 10, 200, 40}));
    field->setPlaceholder(QStringLiteral("请输入姓名"));
    field->setText(QStringLiteral("李小鱼"));
    // With a label beside it, the placeholder moves to Description and the typed text is the
    // Value.
    EXPECT_EQ(accessible(field)->text(QAccessible::Description), QStringLiteral("请输入姓名"));
    EXPECT_EQ(accessible(field)->text(QAccessible::Value), QStringLiteral("李小鱼"));
}

TEST_F(AccessibilityTest, TogglesTellTheirStateAndPressingFlipsThem) {
    auto* box = add(new ui::Control({10, 10, 20, 20}));
    box->addActionForControlEvents([box] { box->setSelected(!box->isSelected()); },
                                   ui::ControlEventTouchUpInside);
    ui::setAccessibilityTraits(box, ui::AccessibilityTraitToggle);
    QAccessibleInterface* toggle = accessible(box);
    EXPECT_TRUE(toggle->state().checkable);
    EXPECT_FALSE(toggle->state().checked);
    // Toggle comes before press in the action list.
    EXPECT_EQ(actionsOf(toggle), QStringList({kToggle, kPress}));
    // Toggling runs the control's own handler, which flips it to checked.
    toggle->actionInterface()->doAction(kToggle);
    EXPECT_TRUE(toggle->state().checked);

    // A star: its picture changes when selected, and it says so.
    QPixmap unlit(10, 10);
    unlit.fill(Qt::gray);
    QPixmap lit(10, 10);
    lit.fill(Qt::yellow);
    auto* star = add(new ui::Button(ui::ButtonType::Custom, {40, 10, 20, 20}));
    star->setImageForState(unlit, ui::ControlStateNormal);
    // Distinct images for normal and selected states make the button report itself as selectable.
    star->setImageForState(lit, ui::ControlStateSelected);
    star->addActionForControlEvents([] {}, ui::ControlEventTouchUpInside);
    EXPECT_TRUE(accessible(star)->state().selectable);
    EXPECT_FALSE(accessible(star)->state().selected);
    star->setSelected(true);
    EXPECT_TRUE(accessible(star)->state().selected);
    // A star of a score that only shows takes no press.
    star->setUserInteractionEnabled(false);
    // With user interaction off, the star offers no actions at all.
    EXPECT_EQ(actionsOf(accessible(star)), QStringList());
}

TEST_F(AccessibilityTest, FocusActionOnATextViewStartsEditingAsATap) {
    auto* textView = add(new ui::TextView({10, 10, 200, 80}));
    // The focus action makes a text view first responder, as it does for a field.
    accessible(textView)->actionInterface()->doAction(kFocus);
    EXPECT_TRUE(textView->isFirstResponder());
}

// The names of the view's children on the bus, in the order the bus gives them.
QStringList childNames(QWidget* view) {
    QAccessibleInterface* interface = accessible(view);
    QStringList names;
    for (int index = 0; index < interface->childCount(); ++index) {
        names << interface->child(index)->text(QAccessible::Name);
    }
    return names;
}

// Each layout adds its labels in the order listed, which is not the order they show in.
TEST_F(AccessibilityTest, ChildrenAreReadInTheOrderTheScreenShowsThem) {
    const struct {
        const char* layout;
        std::vector<std::pair<QString, QRectF>> labels;
        QStringList read;
    } layouts[] = {
        {"rows of a list, one made last",
         {{"105", {0, 105, 320, 60}},
          {"245", {0, 245, 320, 60}},
          {"315", {0, 315, 320, 60}},
          {"455", {0, 455, 320, 60}},
          {"175", {0, 175, 320, 60}}},
         {"105", "175", "245", "315", "455"}},
        {"a line made right to left",
         {{"右", {200, 10, 60, 20}}, {"中", {100, 12, 60, 16}}, {"左", {0, 10, 60, 20}}},
         {"左", "中", "右"}},
        {"a bar above the page, made after it",
         {{"页面", {0, 0, 320, 568}}, {"导航栏", {0, 20, 320, 44}}, {"状态栏", {0, 0, 320, 20}}},
         {"状态栏", "导航栏", "页面"}},
        {"a title over its line beside a picture",
         {{"标题", {10, 10, 90, 15}}, {"图片", {100, 10, 54, 54}}, {"副标题", {10, 33, 85, 24}}},
         {"标题", "副标题", "图片"}},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.layout);
        // A fresh full-size area per layout, deleted afterwards, so layouts never mix.
        auto* area = add(new ui::View({0, 0, 320, 568}));
        for (const auto& [text, frame] : layout.labels) {
            auto* label = new ui::Label(frame);
            label->setText(text);
            area->addSubview(label);
        }
        EXPECT_EQ(childNames(area), layout.read);
        delete area;
    }
}

// Three rows of stars for three scores, and a written review's score beside them.
TEST_F(AccessibilityTest, AViewTellsTheRowItBelongsToAndWhatOnlyDecoratesIsLeftOff) {
    auto* row = add(new ui::View({0, 0, 320, 40}));
    auto* title = new ui::Label({8, 8, 60, 24});
    title->setText(QStringLiteral("服务态度"));
    row->addSubview(title);
    auto* star = withAction(new ui::Button(ui::ButtonType::Custom, {80, 11, 18, 17}));
    row->addSubview(star);
    ui::setAccessibilityLabel(star, QStringLiteral("1星"));
    // Tying the star to the title puts the title's text first in the star's name, separated by a
    // space, and gives the star a label relation pointing at the title's interface.
    ui::setAccessibilityLabelledBy(star, title);
    EXPECT_EQ(accessible(star)->text(QAccessible::Name), QStringLiteral("服务态度 1星"));
    const auto labels = accessible(star)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first, accessible(title));

    auto* decoration = withAction(new ui::Button(ui::ButtonType::Custom, {300, 11, 10, 16}));
    row->addSubview(decoration);
    // The hidden decoration is left out of the row's children, so only the title and the star are
    // read.
    ui::setAccessibilityElementsHidden(decoration, true);
    EXPECT_EQ(childNames(row), QStringList({"服务态度", "服务态度 1星"}));

    auto* score = add(new ui::View({68, 50, 65, 10}));
    for (int index = 0; index < 5; ++index) {
        // Five buttons 10 wide, placed every 12 points, span x 0 to 58 inside the 65-wide view.
        score->addSubview(new ui::Button(ui::ButtonType::Custom, {index * 12.0, 0, 10, 9}));
    }
    // With the image trait and a label, the score reads as one graphic and its five buttons are
    // not reported as children.
    ui::setAccessibilityTraits(score, ui::AccessibilityTraitImage);
    ui::setAccessibilityLabel(score, QStringLiteral("4星"));
    EXPECT_EQ(accessible(score)->role(), QAccessible::Graphic);
    EXPECT_EQ(accessible(score)->text(QAccessible::Name), QStringLiteral("4星"));
    EXPECT_EQ(accessible(score)->childCount(), 0);
}

// The code field beside its button: the button's title, counting down or not, is the button's.
TEST_F(AccessibilityTest, AFieldIsNeverNamedByTheButtonBesideIt) {
    // The button sits to the right of the field (x 182 against the field's right edge at 166), at
    // the same height, yet the field keeps its placeholder as its name.
    auto* field = add(new ui::TextField({22, 332, 144, 40}));
    field->setPlaceholder(QStringLiteral("请输入收到的验证码"));
    auto* button = add(withAction(new ui::Button(ui::ButtonType::Custom, {182, 332, 120, 40})));
    // The name must not change when the button's title changes.
    for (const QString& title : {QStringLiteral("获取验证码"), QStringLiteral("请等待177秒")}) {
        button->setTitleForState(title, ui::ControlStateNormal);
        EXPECT_EQ(accessible(field)->text(QAccessible::Name), QStringLiteral("请输入收到的验证码"));
    }
}

// What an assistive tool writes goes through the same checks as typing and is told the same way.
TEST_F(AccessibilityTest, AssistiveToolsSetTheTextOfFieldsAsTypingWould) {
    QStringList log;
    auto* phone = add(new ui::TextField({10, 10, 200, 40}));
    phone->setKeyboardType(ui::KeyboardType::NumberPad);
    phone->addActionForControlEvents([&log, phone] { log << phone->text(); }, ui::ControlEventEditingChanged);
    QAccessibleEditableTextInterface* editable = accessible(phone)->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    // Each accepted edit fires editing-changed once. Replacing offsets 3 to 5 with 9 gives 1389.
    // Inserting letters on a number pad is refused, and no event is logged for it. Deleting offset
    // 0 leaves 389.
    editable->insertText(0, QStringLiteral("13800"));
    editable->replaceText(3, 5, QStringLiteral("9"));
    editable->insertText(1, QStringLiteral("abc"));
    editable->deleteText(0, 1);
    EXPECT_EQ(log, QStringList({"13800", "1389", "389"})) << "letters are not on a number pad";
    // Edits made by an assistive tool leave the field first responder.
    EXPECT_TRUE(phone->isFirstResponder());

    auto* secret = add(new ui::TextField({10, 60, 200, 40}));
    secret->setSecureTextEntry(true);
    secret->setText(QStringLiteral("111111"));
    QAccessibleInterface* password = accessible(secret);
    // The range runs to characterCount, which gives the real length of the secure text, so the
    // whole text is replaced even though it cannot be read.
    password->editableTextInterface()->replaceText(0, password->textInterface()->characterCount(),
                                                   QStringLiteral("654321"));
    EXPECT_EQ(secret->text(), QStringLiteral("654321"));

    auto* textView = add(new ui::TextView({10, 110, 200, 80}));
    textView->setText(QStringLiteral("服务"));
    // Inserting at offset 2, the end of the text, appends.
    accessible(textView)->editableTextInterface()->insertText(2, QStringLiteral("很好"));
    EXPECT_EQ(textView->text(), QStringLiteral("服务很好"));
    textView->setEditable(false);
    // A read-only text view offers no editable text interface.
    EXPECT_EQ(accessible(textView)->editableTextInterface(), nullptr);
}

} // namespace

/*
 * Checks that screens built from the platform's UI controls show Qt's accessibility layer the
 * expected roles, names and states, and that an accessible press does what a tap does. Each test
 * builds a screen, shows it through the test driver, then reads QAccessibleInterfaces through the
 * helpers above the tests, which query an object, press an interface, and filter children by role
 * and name. Recording delegates and a grid data source log the indices the controls report, so a
 * driver tap and an accessible press can be compared. Accessibility is installed once for the
 * suite, and the keyboard test also installs keyboard navigation.
 */
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/accessibility/keyboard_navigation.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/core/animation.h"
#include "platform/ui/core/bar_items.h"
#include "platform/ui/core/navigation_bar.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/tab_bar.h"
#include "platform/ui/core/tab_bar_controller.h"
#include "platform/ui/lists/action_sheet.h"
#include "platform/ui/lists/collection_view.h"
#include "tests/support/driver/bars.h"
#include "tests/support/driver/driver.h"

#include <QAccessible>
#include <QApplication>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The standard press action name; press checks that the target offers it before invoking it, so a
// control without a press action fails instead of silently doing nothing.
const QString kPress = QAccessibleActionInterface::pressAction();

QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

void press(QAccessibleInterface* accessible) {
    // ASSERT in a void helper returns only from press, so the calling test records the failure but
    // carries on with its next checks.
    ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(kPress));
    accessible->actionInterface()->doAction(kPress);
    // Settling lets the effects of the press, such as a pop, a tab switch or a delegate call,
    // finish before the caller checks them.
    driver::settle();
}

// The children of `parent` with `role`, by name.
QList<QAccessibleInterface*> childrenWithRole(QAccessibleInterface* parent, QAccessible::Role role) {
    // Keeps the children in their accessible order and returns an empty list when none has the
    // role.
    QList<QAccessibleInterface*> found;
    for (int index = 0; index < parent->childCount(); ++index) {
        if (parent->child(index)->role() == role) {
            found << parent->child(index);
        }
    }
    return found;
}

QStringList namesOf(const QList<QAccessibleInterface*>& accessibles) {
    // Names come back in the same order as the interfaces, so tests can compare against an ordered
    // list.
    QStringList names;
    for (QAccessibleInterface* accessible : accessibles) {
        names << accessible->text(QAccessible::Name);
    }
    return names;
}

QAccessibleInterface* childNamed(QAccessibleInterface* parent, QAccessible::Role role, const QString& name) {
    // Returns the first child with both the role and the name, or nullptr when none matches;
    // callers that press the result rely on it existing.
    for (QAccessibleInterface* child : childrenWithRole(parent, role)) {
        if (child->text(QAccessible::Name) == name) {
            return child;
        }
    }
    return nullptr;
}

class ScreenAccessibilityTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so every test sees installed accessibility.
    static void SetUpTestSuite() { ui::installAccessibility(); }
};

// A field is named by a label of its own screen only: while the login slides in beside a menu whose
// rows lie on the fields' lines, the rows never name the fields.
TEST_F(ScreenAccessibilityTest, AFieldIsNeverNamedByALabelOfAnotherScreen) {
    auto menu = ui::ViewController::create();
    const QStringList rows{QStringLiteral("我的赠品"), QStringLiteral("我的钱包")};
    for (qsizetype row = 0; row < rows.size(); ++row) {
        // Row 0 sits at y=100 and row 1 at y=160; the fields below use the same y values, so each
        // field lies on the line of a menu row.
        auto* label = new ui::Label({48, 100.0 + 60 * double(row), 200, 45});
        label->setText(rows.at(row));
        menu->view()->addSubview(label);
    }
    auto navigation = ui::ViewController::create<ui::NavigationController>(menu);
    const auto window = driver::showWindow(navigation);
    auto login = ui::ViewController::create();
    const QStringList placeholders{QStringLiteral("请输入手机号码"), QStringLiteral("请输入密码")};
    QList<ui::TextField*> fields;
    for (qsizetype row = 0; row < placeholders.size(); ++row) {
        auto* field = new ui::TextField({20, 100.0 + 60 * double(row), 280, 40});
        field->setPlaceholder(placeholders.at(row));
        login->view()->addSubview(field);
        fields << field;
    }

    // Animations must really run so both screens are inside the navigation view mid-push; the
    // previous setting is saved and restored at the end.
    const bool immediate = ui::animationsFinishImmediately();
    ui::setAnimationsFinishImmediately(false);
    navigation->pushViewController(login, true);
    ASSERT_EQ(menu->view()->superview(), navigation->view()) << "the screens slide side by side";
    for (qsizetype row = 0; row < fields.size(); ++row) {
        // Each field must read its own placeholder even though a menu label of the other screen
        // lies beside it.
        EXPECT_EQ(accessible(fields.at(row))->text(QAccessible::Name), placeholders.at(row));
    }
    ui::setAnimationsFinishImmediately(immediate);
    // Finishing the still-running slide keeps it from leaking into the next test.
    ui::finishRunningAnimations();
}

// Two tabs: a navigation stack with a product page pushed on the home screen, and "我的".
TEST_F(ScreenAccessibilityTest, BarsOfferTheirTitlesItemsAndTabsAndPressingActsAsATap) {
    // Collects one "share" entry per activation of the share bar item.
    QStringList shared;
    auto home = ui::ViewController::create();
    home->setTitle(QStringLiteral("首页"));
    auto navigation = ui::ViewController::create<ui::NavigationController>(home);
    navigation->tabBarItem()->setTitle(QStringLiteral("首页"));
    auto mine = ui::ViewController::create();
    mine->tabBarItem()->setTitle(QStringLiteral("我的"));
    auto tabs = ui::ViewController::create<ui::TabBarController>();
    tabs->setViewControllers({navigation, mine});
    const auto window = driver::showWindow(tabs);
    auto product = ui::ViewController::create();
    product->setTitle(QStringLiteral("商品详情"));
    product->navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::withTitle(QStringLiteral("分享"), [&shared] { shared << "share"; }));
    // Pushed without animation and then settled, so the bar already shows the product page.
    navigation->pushViewController(product, false);
    driver::settle();

    QAccessibleInterface* bar = accessible(navigation->navigationBar());
    EXPECT_EQ(bar->role(), QAccessible::ToolBar);
    // The bar is named after the title of the top screen.
    EXPECT_EQ(bar->text(QAccessible::Name), QStringLiteral("商品详情"));
    const QStringList buttons = namesOf(childrenWithRole(bar, QAccessible::PushButton));
    // On failure the message lists every button name the bar offered.
    EXPECT_TRUE(buttons.contains(QStringLiteral("返回"))) << buttons.join(',').toStdString();
    press(childNamed(bar, QAccessible::PushButton, QStringLiteral("分享")));
    EXPECT_EQ(shared, QStringList{"share"});
    // Pressing back must pop to home; the same bar interface then reports home's title, so the
    // name follows the stack.
    press(childNamed(bar, QAccessible::PushButton, QStringLiteral("返回")));
    EXPECT_EQ(driver::navigationStack(navigation.get()).size(), 1u);
    EXPECT_EQ(bar->text(QAccessible::Name), QStringLiteral("首页"));

    QAccessibleInterface* tabBar = accessible(tabs->tabBar());
    EXPECT_EQ(tabBar->role(), QAccessible::PageTabList);
    const QList<QAccessibleInterface*> tabItems = childrenWithRole(tabBar, QAccessible::PageTab);
    EXPECT_EQ(namesOf(tabItems), QStringList({"首页", "我的"}));
    // Guards the indexing below: without two tabs, tabItems[1] would be out of range.
    ASSERT_EQ(tabItems.size(), 2);
    // The first tab is selected before any press.
    EXPECT_TRUE(tabItems[0]->state().selected);
    press(tabItems[1]);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_TRUE(tabItems[1]->state().selected);
    EXPECT_FALSE(tabItems[0]->state().selected);
}

// The names of the items of `bar` the bus reports focused.
QStringList focusedItems(QAccessibleInterface* bar) {
    // Only page-tab children are checked; the list is empty when no item is focused.
    QStringList focused;
    for (QAccessibleInterface* item : childrenWithRole(bar, QAccessible::PageTab)) {
        if (item->state().focused) {
            focused << item->text(QAccessible::Name);
        }
    }
    return focused;
}

struct MarkedItemCase {
    // Label for SCOPED_TRACE, so a failure names the bar it came from.
    const char* bar;
    // Shows a window with the bar and answers the bar.
    std::function<ui::View*(std::unique_ptr<ui::Window>& window)> show;
    // Expected item names in order; the test uses the first two.
    QStringList items;
};

// A bar of tabs or segments is one stop; the item the arrows mark is the focused node (the test over
// the real bus hears the focus events), and the selected one stays selected until Return picks the
// marked one.
TEST_F(ScreenAccessibilityTest, TheItemTheArrowsMarkIsTheFocusedNode) {
    // Needed for the Tab, arrow and Return presses below, on top of the suite's accessibility.
    ui::installKeyboardNavigation();
    const std::vector<MarkedItemCase> cases = {
        {"tab bar",
         [](auto& window) {
             const auto tabs = driver::makeTabs();
             window = driver::showWindow(tabs);
             return tabs->tabBar();
         },
         driver::tabTitles()},
        {"segmented control",
         [](auto& window) {
             ui::SegmentedControl* segments = nullptr;
             window = driver::showWindow(driver::makeSegments(&segments));
             return segments;
         },
         driver::segmentTitles()},
    };
    for (const MarkedItemCase& each : cases) {
        SCOPED_TRACE(each.bar);
        // Declared here so show can assign it by reference and the window outlives the lambda for
        // the rest of the loop body.
        std::unique_ptr<ui::Window> window;
        ui::View* bar = each.show(window);
        QAccessibleInterface* items = accessible(bar);
        // Before the bar has keyboard focus, none of its items is reported focused.
        EXPECT_EQ(focusedItems(items), QStringList());
        // Presses Tab at most ten times until the bar has focus; the bound ends the loop if it
        // never does, and the ASSERT then stops the test.
        for (int tabs = 0; tabs < 10 && QApplication::focusWidget() != bar; ++tabs) {
            driver::pressKey(Qt::Key_Tab);
        }
        ASSERT_EQ(QApplication::focusWidget(), bar);
        // Arriving on the bar marks its first item.
        EXPECT_EQ(focusedItems(items), QStringList{each.items.at(0)});

        // Right moves the mark to the second item; the checks after it show that marking does not
        // select.
        driver::pressKey(Qt::Key_Right);
        EXPECT_EQ(focusedItems(items), QStringList{each.items.at(1)});
        QAccessibleInterface* marked = childNamed(items, QAccessible::PageTab, each.items.at(1));
        ASSERT_NE(marked, nullptr);
        EXPECT_FALSE(marked->state().selected);
        EXPECT_TRUE(marked->state().focusable);
        // Return selects the marked item, and the mark stays on it.
        driver::pressKey(Qt::Key_Return);
        EXPECT_TRUE(marked->state().selected);
        EXPECT_EQ(focusedItems(items), QStringList{each.items.at(1)});
    }
}

// Records each clicked index in order, so a tap and a press can be compared.
class RecordingAlertDelegate : public ui::AlertViewDelegate {
public:
    void alertViewClickedButtonAtIndex(ui::AlertView* /*alertView*/, int buttonIndex) override {
        clicked << buttonIndex;
    }
    QList<int> clicked;
};

// An alert pressed through its button and one tapped must tell the delegate the same.
TEST_F(ScreenAccessibilityTest, AlertIsAModalMessageWhoseButtonsPressAsTaps) {
    const auto window = driver::showWindow(ui::ViewController::create());
    RecordingAlertDelegate delegate;
    // Cancel is "取消" and the single other button is "确定"; each call shows a new alert and settles
    // before returning it.
    auto showAlert = [&delegate] {
        auto* alert = new ui::AlertView(QStringLiteral("提示"), QStringLiteral("确定要取消订单吗？"),
                                        &delegate, QStringLiteral("取消"), {QStringLiteral("确定")});
        alert->show();
        driver::settle();
        return alert;
    };
    showAlert();
    ASSERT_TRUE(driver::tapAlertButton(QStringLiteral("确定")));
    // The tap's record is kept and then cleared, so the second alert's press is compared alone.
    const QList<int> tapped = delegate.clicked;
    delegate.clicked.clear();

    ui::AlertView* alert = showAlert();
    QAccessibleInterface* interface = accessible(alert);
    EXPECT_EQ(interface->role(), QAccessible::AlertMessage);
    EXPECT_EQ(interface->text(QAccessible::Name), QStringLiteral("提示"));
    EXPECT_EQ(interface->text(QAccessible::Description), QStringLiteral("确定要取消订单吗？"));
    EXPECT_TRUE(interface->state().modal);
    QAccessibleInterface* confirm = nullptr;
    // Every button must be a push button named by its title; the one titled "确定" is kept for the
    // press.
    for (int index = 0; index < alert->numberOfButtons(); ++index) {
        QAccessibleInterface* button = accessible(alert->buttonAtIndex(index));
        EXPECT_EQ(button->role(), QAccessible::PushButton);
        EXPECT_EQ(button->text(QAccessible::Name), alert->buttonTitleAtIndex(index));
        if (alert->buttonTitleAtIndex(index) == QStringLiteral("确定")) {
            confirm = button;
        }
    }
    ASSERT_NE(confirm, nullptr);
    press(confirm);
    // The tap on "确定" reported index 1, after cancel at 0, and the press must report the same.
    EXPECT_EQ(tapped, QList<int>{1});
    EXPECT_EQ(delegate.clicked, tapped);
    // Pressing a button dismisses the alert like a tap does.
    EXPECT_EQ(driver::visibleAlert(), nullptr);
}

class RecordingSheetDelegate : public ui::ActionSheetDelegate {
public:
    void actionSheetClickedButtonAtIndex(ui::ActionSheet* /*actionSheet*/, int buttonIndex) override {
        clicked << buttonIndex;
    }
    QList<int> clicked;
};

TEST_F(ScreenAccessibilityTest, ActionSheetIsADialogOfChoices) {
    auto screen = ui::ViewController::create();
    const auto window = driver::showWindow(screen);
    RecordingSheetDelegate delegate;
    // The empty list passes no third title; the order of the accessible names below shows the
    // cancel title last.
    auto* sheet = new ui::ActionSheet(QStringLiteral("分享到"), &delegate, QStringLiteral("取消"), {},
                                      {QStringLiteral("微信"), QStringLiteral("微博")});
    sheet->showInView(screen->view());
    driver::settle();

    QAccessibleInterface* interface = accessible(sheet);
    EXPECT_EQ(interface->role(), QAccessible::Dialog);
    EXPECT_EQ(interface->text(QAccessible::Name), QStringLiteral("分享到"));
    EXPECT_TRUE(interface->state().modal);
    QStringList choices;
    for (int index = 0; index < sheet->numberOfButtons(); ++index) {
        choices << accessible(sheet->buttonAtIndex(index))->text(QAccessible::Name);
    }
    // Other buttons come first and cancel last, so index 1 below is "微博".
    EXPECT_EQ(choices, QStringList({"微信", "微博", "取消"}));
    press(accessible(sheet->buttonAtIndex(1)));
    EXPECT_EQ(delegate.clicked, QList<int>{1});
}

TEST_F(ScreenAccessibilityTest, ProgressOverlayIsBusyUntilDismissed) {
    auto screen = ui::ViewController::create();
    const auto window = driver::showWindow(screen);
    ui::ProgressOverlay* overlay = ui::ProgressOverlay::showOnView(screen->view(), false);
    driver::settle();
    QAccessibleInterface* interface = accessible(overlay);
    EXPECT_EQ(interface->role(), QAccessible::ProgressBar);
    EXPECT_TRUE(interface->state().busy);
    // The interface fetched before dismissal is read right after dismiss(true), with no settle, so
    // busy must clear as soon as dismiss is called.
    overlay->dismiss(true);
    EXPECT_FALSE(interface->state().busy);
}

// Named goods in a grid; records the selection the collection view reports.
class GoodsGrid : public ui::CollectionViewDataSource, public ui::CollectionViewDelegateFlowLayout {
public:
    int collectionViewNumberOfItemsInSection(ui::CollectionView* /*collectionView*/,
                                             int /*section*/) override {
        // Three items, one per name.
        return int(kNames.size());
    }
    ui::CollectionViewCell* collectionViewCellForItemAtIndexPath(ui::CollectionView* collectionView,
                                                                 const ui::IndexPath& indexPath) override {
        // A dequeued cell may be reused and already hold its label, so a label is created only
        // when the content view has none; the text is set every time.
        ui::CollectionViewCell* cell = collectionView->dequeueReusableCellWithReuseIdentifierForIndexPath(
            QStringLiteral("goods"), indexPath);
        auto* name = cell->contentView()->findChild<ui::Label*>();
        if (!name) {
            name = new ui::Label({0, 0, 50, 20});
            cell->contentView()->addSubview(name);
        }
        // The item index picks the name, so item 0 reads "鞋".
        name->setText(kNames[indexPath.item()]);
        return cell;
    }
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView* /*collectionView*/,
                                                const ui::IndexPath& indexPath) override {
        // Records selected item indices in the order reported.
        selected << indexPath.item();
    }

    const QStringList kNames = {QStringLiteral("鞋"), QStringLiteral("包"), QStringLiteral("表")};
    QList<int> selected;
};

TEST_F(ScreenAccessibilityTest, CollectionItemsReadTheirTextsAndPressingOneSelectsItAsATap) {
    auto screen = ui::ViewController::create();
    GoodsGrid goods;
    auto* grid = new ui::CollectionView({0, 64, 320, 300});
    grid->registerClassForCellWithReuseIdentifier<ui::CollectionViewCell>(QStringLiteral("goods"));
    grid->setDataSource(&goods);
    grid->setDelegate(&goods);
    screen->view()->addSubview(grid);
    const auto window = driver::showWindow(screen);
    // Reloaded after the window is shown, then settled so the cells exist before they are queried.
    grid->reloadData();
    driver::settle();
    auto item = [&](int index) {
        return grid->cellForItemAtIndexPath(ui::IndexPath::forItemInSection(index, 0));
    };
    // Item 2 must exist because it is tapped and pressed below.
    ASSERT_NE(item(2), nullptr);

    QAccessibleInterface* list = accessible(grid);
    EXPECT_EQ(list->role(), QAccessible::List);
    QAccessibleInterface* shoes = accessible(item(0));
    EXPECT_EQ(shoes->role(), QAccessible::ListItem);
    EXPECT_EQ(shoes->text(QAccessible::Name), QStringLiteral("鞋"));
    // The cell's interface must be reachable as a child of the list's interface.
    EXPECT_GE(list->indexOfChild(shoes), 0);

    driver::tap(item(2));
    // The tap's selection is saved and cleared, so the press's selection is compared alone; both
    // must be {2}.
    const QList<int> tapped = goods.selected;
    goods.selected.clear();
    press(accessible(item(2)));
    EXPECT_EQ(tapped, QList<int>{2});
    EXPECT_EQ(goods.selected, tapped);
}

} // namespace

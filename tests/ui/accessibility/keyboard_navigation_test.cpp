// The keyboard's way through a screen: which views the focus chain holds and in what order, scrolling
// a focused view into sight, the keys a focused view gets, and the focus ring.

#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/accessibility/covered.h"
#include "platform/ui/accessibility/focus_chain.h"
#include "platform/ui/accessibility/focus_ring.h"
#include "platform/ui/accessibility/keyboard_navigation.h"
#include "platform/ui/accessibility/modal_layer.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/tap_gesture_recognizer.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/core/animation.h"
#include "platform/ui/core/navigation_bar.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/tab_bar.h"
#include "platform/ui/lists/action_sheet.h"
#include "platform/ui/lists/scroll_view.h"
#include "platform/ui/lists/segmented_control.h"
#include "platform/ui/lists/table_view.h"
#include "platform/ui/lists/table_view_cell.h"
#include "tests/support/driver/driver.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>

namespace {

// A list of numbered rows that tells which were selected.
class NumberedRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit NumberedRows(int count)
        : _count(count) {}

    int tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/, int /*section*/) override {
        return _count;
    }
    void setCount(int count) { _count = count; }
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override {
        ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell) {
            cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, QStringLiteral("row"));
            if (withButtons) {
                // A button low in the row, as a list's "马上抢".
                auto* inside = new ui::Button();
                inside->setFrame({220, 60, 80, 30});
                inside->setTitleForState(QStringLiteral("马上抢"), ui::ControlStateNormal);
                inside->addActionForControlEvents([] {}, ui::ControlEventTouchUpInside);
                cell->contentView()->addSubview(inside);
            }
        }
        cell->textLabel()->setText(QString::number(indexPath.row));
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(ui::TableView* /*tableView*/,
                                          const ui::IndexPath& indexPath) override {
        selected.append(indexPath.row);
        if (opens) {
            opens();
        }
    }

    QList<int> selected;
    std::function<void()> opens;
    bool withButtons = false;

private:
    int _count;
};

// The row a list cell shows.
int rowOf(const ui::View* view) {
    const auto* cell = qobject_cast<const ui::TableViewCell*>(view);
    return cell ? const_cast<ui::TableViewCell*>(cell)->textLabel()->text().toInt() : -1;
}

// Where `view` lies in the content of `table`.
QRectF rectInTable(const ui::View* view, const ui::TableView* table) {
    return view->convertRectToView(view->bounds(), table);
}

class KeyboardNavigationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ui::installKeyboardNavigation(); }

    void SetUp() override {
        _screen = ui::ViewController::create<ui::ViewController>();
        _window = driver::showWindow(_screen);
    }

    template <typename T> T* add(T* view, const QRectF& frame, ui::View* superview = nullptr) {
        view->setFrame(frame);
        (superview ? superview : _screen->view())->addSubview(view);
        return view;
    }

    ui::Button* button(const QRectF& frame, ui::View* superview = nullptr) {
        auto* made = add(new ui::Button(), frame, superview);
        made->setTitleForState(QStringLiteral("好"), ui::ControlStateNormal);
        made->addActionForControlEvents([this] { ++_presses; }, ui::ControlEventTouchUpInside);
        return made;
    }

    // A white view laid over the screen at `frame`, as a bar or a card lies over what is under it.
    ui::View* coverAt(const QRectF& frame) {
        auto* cover = add(new ui::View(), frame);
        cover->setBackgroundColor(Qt::white);
        return cover;
    }

    // Shows an alert telling `message`, with the one button "确定".
    static ui::AlertView* showAlert(const QString& message) {
        auto* alert = new ui::AlertView(QStringLiteral("提示"), message, nullptr, QStringLiteral("确定"));
        alert->show();
        return alert;
    }

    [[nodiscard]] QList<ui::View*> chain() const { return ui::keyboardFocusChain(_window.get()); }

    // The member of the chain that holds the keyboard focus (a field holds its editor).
    [[nodiscard]] ui::View* focused() const {
        const QList<ui::View*> members = chain();
        for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
            if (auto* view = qobject_cast<ui::View*>(widget); view && members.contains(view)) {
                return view;
            }
        }
        return nullptr;
    }

    // A list of `rows`, each `rowHeight` high, laid at `frame`.
    ui::TableView* listOf(NumberedRows& rows, const QRectF& frame, double rowHeight,
                          ui::View* superview = nullptr) {
        auto* table = add(new ui::TableView(), frame, superview);
        table->setRowHeight(rowHeight);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->reloadData();
        return table;
    }

    // A navigation stack shown in the window with `root` at its root.
    std::shared_ptr<ui::NavigationController> showStack(const ui::ViewControllerPtr& root) {
        auto navigation = ui::ViewController::create<ui::NavigationController>(root);
        // The window before goes first: it takes with it the instant animations it made.
        _window.reset();
        _window = driver::showWindow(navigation);
        return navigation;
    }

    // Presses Tab until `reached` holds; false if it never does.
    bool tabUntil(const std::function<bool()>& reached) {
        for (int tabs = 0; tabs < 30; ++tabs) {
            driver::pressKey(Qt::Key_Tab);
            if (reached()) {
                return true;
            }
        }
        return false;
    }

    // A rectangle of the window's coordinates: where `view` is.
    [[nodiscard]] QRect inWindow(const QWidget* view) const {
        return {view->mapTo(_window.get(), QPoint()), view->size()};
    }

    ui::ViewControllerPtr _screen;
    std::unique_ptr<ui::Window> _window;
    int _presses = 0;
};

// A screen whose views come anew each time it comes back on screen, as a bar's buttons and a header
// that shows who is signed in do.
class ChangingScreen : public ui::ViewController {
public:
    void viewWillAppear(bool animated) override {
        ui::ViewController::viewWillAppear(animated);
        if (comesBack) {
            comesBack();
        }
    }
    std::function<void()> comesBack;
};

TEST_F(KeyboardNavigationTest, ChainHoldsShownFieldsAndButtonsInReadingOrder) {
    // Made out of order; a line holds the views whose heights overlap the first one's.
    ui::Button* right = button({200, 100, 80, 30});
    auto* field = add(new ui::TextField(), {20, 95, 150, 40});
    ui::Button* secondLine = button({20, 200, 100, 30});
    auto* tappableLabel = add(new ui::Label(), {150, 205, 100, 20});
    tappableLabel->setText(QStringLiteral("更多"));
    tappableLabel->setUserInteractionEnabled(true);
    (new ui::TapGestureRecognizer([](ui::TapGestureRecognizer*) {}))->addToView(tappableLabel);

    // Left out: hidden, disabled, untouchable, a field's own clear button.
    button({20, 300, 50, 30})->setHidden(true);
    button({80, 300, 50, 30})->setEnabled(false);
    auto* untouchable = add(new ui::View(), {140, 300, 100, 40});
    untouchable->setUserInteractionEnabled(false);
    button({0, 0, 50, 30}, untouchable);
    field->setText(QStringLiteral("有字"));
    field->setClearButtonMode(ui::TextFieldViewMode::Always);
    // A control that draws its segments is one stop.
    auto* segments =
        add(new ui::SegmentedControl({QStringLiteral("一"), QStringLiteral("二")}), {20, 360, 200, 29});

    // A background whose tap ends editing is not a button; the field in it is in the chain.
    auto* background = add(new ui::View(), {0, 400, 320, 100});
    (new ui::TapGestureRecognizer([](ui::TapGestureRecognizer*) {}))->addToView(background);
    auto* inner = add(new ui::TextField(), {20, 30, 200, 40}, background);
    driver::settle();

    EXPECT_EQ(chain(), (QList<ui::View*>{field, right, secondLine, tappableLabel, segments, inner}));

    // A view laid over the screen leaves only its own buttons to the keyboard.
    auto* cover = coverAt({0, 0, 320, 568});
    ui::Button* onCover = button({100, 250, 120, 40}, cover);
    driver::settle();
    EXPECT_EQ(chain(), QList<ui::View*>{onCover});
}

// The keyboard stops where the accessibility bus offers a press: what does nothing on a tap, or is
// left off the bus, is no stop, as it is no button to a listener.
TEST_F(KeyboardNavigationTest, ViewsTheBusOffersNoPressAreNoStops) {
    ui::Button* doing = button({20, 20, 100, 30});
    auto* titled = add(new ui::Button(), {20, 60, 100, 30});
    titled->setTitleForState(QStringLiteral("已经结束"), ui::ControlStateNormal);
    QPixmap picture(20, 20);
    picture.fill(Qt::red);
    auto* pictured = add(new ui::Button(), {20, 100, 30, 30});
    pictured->setImageForState(picture, ui::ControlStateNormal);
    auto* bare = add(new ui::Control(), {20, 140, 100, 30});
    ui::Button* hidden = button({20, 180, 100, 30});
    ui::setAccessibilityElementsHidden(hidden, true);
    auto* hiddenBar = add(new ui::View(), {0, 220, 320, 60});
    ui::setAccessibilityElementsHidden(hiddenBar, true);
    ui::Button* inHiddenBar = button({20, 10, 100, 30}, hiddenBar);
    auto* fieldInHiddenBar = add(new ui::TextField(), {150, 10, 150, 40}, hiddenBar);
    driver::settle();

    const struct {
        const char* what;
        ui::View* view;
    } noStops[] = {
        {"a titled button with no action", titled},
        {"a picture button with no action", pictured},
        {"a control with no action", bare},
        {"a button hidden from the bus", hidden},
        {"a button in a view hidden from the bus", inHiddenBar},
        {"a field in a view hidden from the bus", fieldInHiddenBar},
    };
    const QList<ui::View*> stops = chain();
    for (const auto& each : noStops) {
        EXPECT_FALSE(stops.contains(each.view)) << each.what;
    }
    EXPECT_EQ(stops, QList<ui::View*>{doing});

    titled->addActionForControlEvents([] {}, ui::ControlEventTouchUpInside);
    EXPECT_EQ(chain(), (QList<ui::View*>{doing, titled})) << "an action makes it a stop";
}

TEST_F(KeyboardNavigationTest, CoveredViewsAreNeitherShownToTheUserNorStops) {
    ui::Button* inTheOpen = button({20, 30, 100, 30});
    auto* scrollView = add(new ui::ScrollView(), {0, 100, 320, 200});
    scrollView->setContentSize({320, 400});
    ui::Button* scrolledAway = button({20, 350, 100, 30}, scrollView);
    ui::Button* aboveTheContent = button({20, -60, 100, 30}, scrollView);
    coverAt({0, 90, 320, 60});
    ui::Button* underTheBar = button({20, 0, 100, 30}, scrollView);
    driver::settle();
    EXPECT_FALSE(ui::isCovered(inTheOpen));
    EXPECT_FALSE(ui::isCovered(scrolledAway)) << "scrolling brings it into sight";
    EXPECT_TRUE(ui::isCovered(aboveTheContent)) << "no scroll reaches a pull control above the content";
    EXPECT_TRUE(ui::isCovered(underTheBar)) << "a bar over it takes its touches";
    EXPECT_EQ(chain(), (QList<ui::View*>{inTheOpen, scrolledAway}));

    // A modal layer leaves everything outside it covered, even where it does not lie over it.
    auto* card = add(new ui::View(), {20, 300, 280, 150});
    ui::setModalLayer(card);
    ui::Button* onCard = button({20, 100, 100, 30}, card);
    driver::settle();
    EXPECT_TRUE(ui::isCovered(inTheOpen));
    EXPECT_FALSE(ui::isCovered(onCard));
    EXPECT_EQ(chain(), QList<ui::View*>{onCard});
    card->setHidden(true);
    driver::settle();
    EXPECT_FALSE(ui::isCovered(inTheOpen)) << "a hidden layer covers nothing";
}

TEST_F(KeyboardNavigationTest, FocusedViewIsScrolledIntoSight) {
    auto* scrollView = add(new ui::ScrollView(), {0, 100, 320, 200});
    scrollView->setContentSize({320, 1000});
    ui::Button* top = button({20, 10, 100, 30}, scrollView);
    ui::Button* below = button({20, 800, 100, 30}, scrollView);
    driver::settle();
    ASSERT_EQ(chain(), (QList<ui::View*>{top, below})) << "a view scrolled out of sight is in the chain";

    driver::pressKey(Qt::Key_Tab);
    driver::pressKey(Qt::Key_Tab);
    EXPECT_EQ(focused(), below);
    EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 630)) << "the least scroll that shows it";
    driver::pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), top);
    EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 10));
}

// A focus left in a view that is no stop (a page's text) moves on from where that view lies.
TEST_F(KeyboardNavigationTest, TabMovesOnFromAFocusLeftOutsideTheStops) {
    ui::Button* top = button({20, 30, 100, 30});
    auto* page = add(new ui::ScrollView(), {0, 100, 320, 300});
    page->setContentSize({320, 1000});
    ui::Button* above = button({20, 10, 100, 30}, page);
    auto* text = add(new ui::View(), {0, 100, 320, 500}, page);
    text->setFocusPolicy(Qt::StrongFocus);
    ui::Button* below = button({20, 700, 100, 30}, page);
    driver::settle();
    ASSERT_EQ(chain(), (QList<ui::View*>{top, above, below}));

    text->setFocus();
    driver::pressKey(Qt::Key_Tab);
    EXPECT_EQ(focused(), below);
    text->setFocus();
    driver::pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), above);
}

TEST_F(KeyboardNavigationTest, ScrollRectToVisibleMovesTheLeastWithinTheRange) {
    auto* scrollView = add(new ui::ScrollView(), {0, 100, 320, 200});
    scrollView->setContentSize({320, 1000});
    struct Case {
        QPointF from;
        QRectF rect;
        QPointF to;
    } const cases[] = {
        {{0, 0}, {0, 50, 10, 50}, {0, 0}},      // already shown
        {{0, 0}, {0, 250, 10, 100}, {0, 150}},  // below: its bottom at the bottom
        {{0, 500}, {0, 300, 10, 50}, {0, 300}}, // above: its top at the top
        {{0, 0}, {0, 400, 10, 300}, {0, 400}},  // taller than the view: its top
        {{0, 0}, {0, 950, 10, 200}, {0, 800}},  // past the end: the end
    };
    for (const Case& each : cases) {
        scrollView->setContentOffset(each.from);
        scrollView->scrollRectToVisibleAnimated(each.rect, false);
        EXPECT_EQ(scrollView->contentOffset(), each.to) << each.rect.y();
    }
}

TEST_F(KeyboardNavigationTest, KeysReachTheFocusedView) {
    auto* field = add(new ui::TextField(), {20, 100, 200, 40});
    int returns = 0;
    field->addActionForControlEvents([&returns] { ++returns; }, ui::ControlEventEditingDidEndOnExit);
    ui::Button* pressed = button({20, 200, 100, 30});
    driver::settle();

    driver::pressKey(Qt::Key_Tab);
    EXPECT_TRUE(field->isFirstResponder()) << "a field the keyboard moves to begins editing";
    driver::typeOnKeyboard(QStringLiteral("a b"));
    driver::pressKey(Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("a b")) << "Space types in a field";
    EXPECT_EQ(returns, 1) << "Return is the field's return key";
    EXPECT_EQ(_presses, 0);

    driver::pressKey(Qt::Key_Tab);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(focused(), pressed);
    driver::pressKey(Qt::Key_Return);
    driver::pressKey(Qt::Key_Space);
    driver::pressKey(Qt::Key_Enter);
    EXPECT_EQ(_presses, 3) << "Return, Space and Enter each press the button once";
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(pressed, &repeat);
    EXPECT_EQ(_presses, 3) << "a held key presses once";

    pressed->setEnabled(false);
    driver::pressKey(Qt::Key_Tab);
    EXPECT_EQ(focused(), field) << "the chain wraps around past a button that went disabled";
}

TEST_F(KeyboardNavigationTest, RingMarksTheViewTheKeyboardMovedToUntilATouch) {
    auto* first = add(new ui::Label(), {20, 100, 100, 20});
    first->setText(QStringLiteral("更多"));
    first->setUserInteractionEnabled(true);
    (new ui::TapGestureRecognizer([](ui::TapGestureRecognizer*) {}))->addToView(first);
    ui::Button* second = button({20, 200, 100, 30});
    driver::settle();

    EXPECT_EQ(ui::FocusRing::shownOn(), nullptr);
    ui::installAccessibility();
    const int childrenUnringed = QAccessible::queryAccessibleInterface(first)->childCount();
    driver::pressKey(Qt::Key_Tab);
    EXPECT_EQ(ui::FocusRing::shownOn(), first);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(first)->childCount(), childrenUnringed)
        << "the ring is drawing only, not a node on the accessibility bus";
    driver::pressKey(Qt::Key_Tab);
    EXPECT_EQ(ui::FocusRing::shownOn(), second);
    const QImage ringed = driver::grab(_window.get());
    const QPoint edge = second->mapTo(_window.get(), QPoint(second->width() / 2, 1));
    EXPECT_NE(ringed.pixelColor(edge * ringed.devicePixelRatio()), QColor(Qt::white)) << "the ring is drawn";

    driver::tapBackground(_screen->view());
    EXPECT_EQ(ui::FocusRing::shownOn(), nullptr);
}

// A list that makes cells only for the rows in sight is gone through row by row, alone and as a
// table sized to all its rows inside a scrolling page; Shift+Tab comes back the same way.
TEST_F(KeyboardNavigationTest, TabReachesEveryRowOfAListThatMakesCellsOnlyInSight) {
    enum class Layout { Scrolling, InsidePage, InsidePageBeforeAButton };
    const struct {
        const char* name;
        Layout layout;
    } layouts[] = {{"a scrolling list", Layout::Scrolling},
                   {"a list inside a scrolling page", Layout::InsidePage},
                   {"a list inside a scrolling page, a button below it", Layout::InsidePageBeforeAButton}};
    for (const auto& each : layouts) {
        SCOPED_TRACE(each.name);
        SetUp();
        constexpr int kRows = 30;
        NumberedRows rows(kRows);
        ui::Button* before = button({20, 30, 100, 30});
        auto* table = new ui::TableView();
        table->setRowHeight(44);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        ui::Button* after = nullptr;
        if (each.layout == Layout::Scrolling) {
            add(table, {0, 80, 320, 300});
            after = button({20, 400, 100, 30});
        } else {
            auto* page = add(new ui::ScrollView(), {0, 80, 320, 300});
            page->setContentSize({320, 200 + kRows * 44 + 100});
            add(table, {0, 200, 320, kRows * 44.0}, page);
            after = each.layout == Layout::InsidePage ? button({20, 400, 100, 30})
                                                      : button({20, 200 + kRows * 44 + 20, 100, 30}, page);
        }
        table->reloadData();
        driver::settle();
        ASSERT_LT(table->visibleCells().size(), kRows) << "the list makes cells only for the rows in sight";

        driver::pressKey(Qt::Key_Tab);
        ASSERT_EQ(focused(), before);
        QList<int> reached;
        for (int row = 0; row < kRows; ++row) {
            driver::pressKey(Qt::Key_Tab);
            reached.append(rowOf(focused()));
            EXPECT_TRUE(driver::waitFor([this, table] {
                return focused() && table->visibleContentRect().contains(rectInTable(focused(), table));
            })) << "row "
                << row << " scrolls into sight";
        }
        QList<int> everyRow(kRows);
        std::iota(everyRow.begin(), everyRow.end(), 0);
        EXPECT_EQ(reached, everyRow);
        driver::pressKey(Qt::Key_Return);
        EXPECT_EQ(rows.selected, QList<int>{kRows - 1}) << "Return opens the focused row";
        driver::pressKey(Qt::Key_Tab);
        EXPECT_EQ(focused(), after);

        driver::pressKey(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(rowOf(focused()), kRows - 1);
        driver::pressKey(Qt::Key_Tab, Qt::ShiftModifier);
        reached.clear();
        for (int row = kRows - 2; row >= 0; --row) {
            reached.prepend(rowOf(focused()));
            driver::pressKey(Qt::Key_Tab, Qt::ShiftModifier);
        }
        EXPECT_EQ(reached, everyRow.mid(0, kRows - 1));
        EXPECT_EQ(focused(), before);
    }
}

// Every round of Tab reaches every row of a list that makes cells only for the rows in sight, and so
// does every round of Shift+Tab: coming into the list, or round to it again, starts at its first row
// (going back: its last), wherever the round before left it scrolled.
TEST_F(KeyboardNavigationTest, EveryRoundReachesEveryRow) {
    enum class Layout { BetweenButtons, AloneInAMenu };
    const struct {
        const char* name;
        Layout layout;
    } layouts[] = {{"a list between buttons", Layout::BetweenButtons},
                   {"a list alone in a menu", Layout::AloneInAMenu}};
    for (const auto& each : layouts) {
        SCOPED_TRACE(each.name);
        SetUp();
        constexpr int kRows = 12;
        NumberedRows rows(kRows);
        auto* table = new ui::TableView();
        table->setRowHeight(100);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        int buttons = 0;
        if (each.layout == Layout::BetweenButtons) {
            button({20, 30, 100, 30});
            button({140, 30, 100, 30});
            add(table, {0, 80, 320, 300});
            button({20, 400, 100, 30});
            buttons = 3;
        } else {
            auto* menu = add(new ui::View(), {0, 0, 320, 568});
            ui::setModalLayer(menu);
            add(table, {0, 30, 320, 400}, menu);
        }
        table->reloadData();
        driver::settle();

        QList<int> everyRow(kRows);
        std::iota(everyRow.begin(), everyRow.end(), 0);
        for (const bool forward : {true, false}) {
            for (int round = 1; round <= 3; ++round) {
                QList<int> reached;
                for (int step = 0; step < kRows + buttons; ++step) {
                    driver::pressKey(Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
                    if (rowOf(focused()) >= 0) {
                        reached.append(rowOf(focused()));
                    }
                }
                std::sort(reached.begin(), reached.end());
                EXPECT_EQ(reached, everyRow) << (forward ? "Tab" : "Shift+Tab") << ", round " << round;
            }
        }
    }
}

// In a menu Down and Up move along its rows as Tab and Shift+Tab do, round from the last to the first;
// in another layer (a card) they move nothing.
TEST_F(KeyboardNavigationTest, DownAndUpMoveAlongAMenuAsTabDoes) {
    for (const bool menu : {true, false}) {
        SCOPED_TRACE(menu ? "a menu" : "a card");
        SetUp();
        NumberedRows rows(4);
        auto* layer = add(new ui::View(), {0, 0, 320, 568});
        ui::setModalLayer(layer);
        if (menu) {
            ui::setModalLayerIsMenu(layer);
        }
        auto* table = add(new ui::TableView(), {0, 30, 320, 400}, layer);
        table->setRowHeight(50);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->reloadData();
        driver::settle();
        driver::pressKey(Qt::Key_Tab);
        ASSERT_EQ(rowOf(focused()), 0);

        const QList<std::pair<Qt::Key, int>> steps = {{Qt::Key_Down, 1}, {Qt::Key_Down, 2},
                                                      {Qt::Key_Up, 1},   {Qt::Key_Down, 2},
                                                      {Qt::Key_Down, 3}, {Qt::Key_Down, 0}};
        for (const auto& [key, row] : steps) {
            driver::pressKey(key);
            EXPECT_EQ(rowOf(focused()), menu ? row : 0) << (key == Qt::Key_Down ? "Down" : "Up");
        }
    }
}

// Going back, by "返回" or by Escape, puts the focus on the row or button that opened the screen, also
// when the list made its rows anew as its screen came back; no stop of a pushed screen has the focus,
// so that the first Tab lands on its first stop.
TEST_F(KeyboardNavigationTest, GoingBackFocusesWhatOpenedTheScreen) {
    // The list makes its rows anew each time it comes on screen, as the goods list does.
    class ListScreen : public ui::ViewController {
    public:
        void viewWillAppear(bool animated) override {
            ui::ViewController::viewWillAppear(animated);
            if (table) {
                table->reloadData();
            }
        }
        ui::TableView* table = nullptr;
    };
    enum class Opener { Row, Button };
    enum class Back { BackButton, Escape };
    const struct {
        const char* name;
        Opener opener;
        Back back;
    } cases[] = {{"a row, back by 返回", Opener::Row, Back::BackButton},
                 {"a row, back by Escape", Opener::Row, Back::Escape},
                 {"a button, back by 返回", Opener::Button, Back::BackButton},
                 {"a button, back by Escape", Opener::Button, Back::Escape}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        auto list = ui::ViewController::create<ListScreen>();
        list->setEdgesForExtendedLayout(ui::RectEdgeNone);
        auto navigation = showStack(list);
        const auto push = [&navigation] {
            auto pushed = ui::ViewController::create<ui::ViewController>();
            for (const double top : {100.0, 200.0}) {
                auto* inside = new ui::Button();
                inside->setFrame({20, top, 100, 30});
                inside->setTitleForState(QStringLiteral("好"), ui::ControlStateNormal);
                inside->addActionForControlEvents([] {}, ui::ControlEventTouchUpInside);
                pushed->view()->addSubview(inside);
            }
            navigation->pushViewController(pushed, true);
        };
        ui::Button* opensScreen = button({20, 10, 100, 30}, list->view());
        opensScreen->addActionForControlEvents(push, ui::ControlEventTouchUpInside);
        constexpr int kRows = 30;
        NumberedRows rows(kRows);
        rows.opens = push;
        list->table = listOf(rows, {0, 50, 320, 400}, 44, list->view());
        driver::settle();

        const auto opened = [&]() -> bool {
            return each.opener == Opener::Button ? focused() == opensScreen : rowOf(focused()) == 6;
        };
        ASSERT_TRUE(tabUntil(opened));
        driver::pressKey(Qt::Key_Return);
        ASSERT_EQ(navigation->viewControllers().size(), 2u);
        driver::settle();
        EXPECT_EQ(focused(), nullptr) << "no stop of the pushed screen has the focus";
        driver::pressKey(Qt::Key_Tab);
        ASSERT_FALSE(chain().isEmpty());
        EXPECT_EQ(focused(), chain().first()) << "the first Tab lands on its first stop";

        if (each.back == Back::BackButton) {
            for (int tabs = 0; tabs < 5 && focused() != navigation->navigationBar()->backButtonView();
                 ++tabs) {
                driver::pressKey(Qt::Key_Tab);
            }
            driver::pressKey(Qt::Key_Return);
        } else {
            driver::pressKey(Qt::Key_Escape);
        }
        ASSERT_EQ(navigation->viewControllers().size(), 1u);
        driver::settle();
        EXPECT_TRUE(opened()) << "the focus is on what opened the screen";
        EXPECT_EQ(ui::FocusRing::shownOn(), focused());
        if (each.opener == Opener::Row) {
            for (int reload = 0; reload < 5; ++reload) {
                list->table->reloadData();
            }
            EXPECT_EQ(rowOf(focused()), 6) << "the focus stays on its row as the list makes its rows anew";
            rows.setCount(3);
            list->table->reloadData();
            driver::settle();
            EXPECT_EQ(rowOf(focused()), 2) << "its row gone, the focus is on the nearest row left";
        }
        driver::pressKey(Qt::Key_Escape);
        EXPECT_EQ(navigation->viewControllers().size(), 1u) << "Escape at the root does nothing";
        _window.reset();
    }
}

// Page Down and Page Up scroll the page under the focus; a focus left out of sight moves into it.
TEST_F(KeyboardNavigationTest, PageKeysScrollThePageUnderTheFocus) {
    auto* page = add(new ui::ScrollView(), {0, 100, 320, 200});
    page->setContentSize({320, 1000});
    ui::Button* top = button({20, 10, 100, 30}, page);
    ui::Button* middle = button({20, 420, 100, 30}, page);
    driver::settle();

    driver::pressKey(Qt::Key_PageDown);
    EXPECT_EQ(page->contentOffset(), QPointF(0, 200)) << "without a focus, the page in sight";
    page->setContentOffset({0, 0});
    driver::pressKey(Qt::Key_Tab);
    ASSERT_EQ(focused(), top);
    driver::pressKey(Qt::Key_PageDown);
    driver::pressKey(Qt::Key_PageDown);
    EXPECT_EQ(page->contentOffset(), QPointF(0, 400));
    EXPECT_EQ(focused(), middle);
    for (int more = 0; more < 5; ++more) {
        driver::pressKey(Qt::Key_PageDown);
    }
    EXPECT_EQ(page->contentOffset(), QPointF(0, 800)) << "no further than the end";
    driver::pressKey(Qt::Key_PageUp);
    EXPECT_EQ(page->contentOffset(), QPointF(0, 600));
}

// A bar drawn over the top of a page and one over its bottom hide what lies under them, and so does the
// strip above the top one: a stop the focus scrolls into sight comes to rest between them, going down
// the page and back up.
TEST_F(KeyboardNavigationTest, AStopScrolledIntoSightClearsTheBarsOverThePage) {
    auto* page = add(new ui::ScrollView(), {0, 0, 320, 500});
    page->setContentSize({320, 2000});
    ui::Button* first = button({20, 100, 100, 30}, page);
    ui::Button* low = button({20, 1200, 100, 30}, page);
    add(new ui::View(), {0, 20, 320, 44}); // under a strip that takes no touches, as a status bar
    add(new ui::View(), {0, 451, 320, 49});
    driver::settle();
    const auto clearsTheBars = [](ui::View* view) {
        const QRect inWindow(view->mapTo(view->window(), QPoint()), view->size());
        return inWindow.top() >= 64 && inWindow.bottom() < 451;
    };

    ASSERT_EQ(chain(), (QList<ui::View*>{first, low}));
    driver::pressKey(Qt::Key_Tab);
    ASSERT_EQ(focused(), first);
    driver::pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), low);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clearsTheBars(low); }, 5000)) << page->contentOffset().y();
    driver::pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clearsTheBars(first); }, 5000)) << page->contentOffset().y();
}

// While a modal layer is up, Tab stays in it, its default view has the focus as it appears,
// Escape does its cancel (nothing without one), and the focus goes back where it was as it goes.
TEST_F(KeyboardNavigationTest, ModalLayersHoldTheKeyboard) {
    ui::Button* behind = button({20, 30, 100, 30});
    driver::settle();
    driver::pressKey(Qt::Key_Tab);
    ASSERT_EQ(focused(), behind);

    auto* card = add(new ui::View(), {20, 200, 280, 150});
    card->setHidden(true);
    ui::Button* first = button({20, 20, 100, 30}, card);
    ui::Button* preferred = button({20, 80, 100, 30}, card);
    int escapes = 0;
    ui::setModalLayer(
        card, [preferred] { return preferred; }, [&escapes] { ++escapes; });
    card->setHidden(false);
    driver::settle();
    EXPECT_EQ(focused(), preferred) << "the default view has the focus as the layer appears";
    driver::pressKey(Qt::Key_Tab);
    EXPECT_EQ(focused(), first);
    driver::pressKey(Qt::Key_Tab);
    driver::pressKey(Qt::Key_Tab);
    EXPECT_EQ(focused(), first) << "Tab stays inside the layer";
    driver::pressKey(Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);
    card->setHidden(true);
    driver::settle();
    EXPECT_EQ(focused(), behind) << "the focus goes back as the layer goes";

    // A win has no cancel: Escape leaves it up and its button focused.
    auto* win = add(new ui::View(), {20, 200, 280, 150});
    win->setHidden(true);
    ui::Button* next = button({20, 20, 100, 30}, win);
    ui::setModalLayer(win, [next] { return next; });
    win->setHidden(false);
    driver::settle();
    driver::pressKey(Qt::Key_Escape);
    EXPECT_EQ(focused(), next);
    EXPECT_TRUE(win->isVisible());

    // A layer taken out of the window (a menu) gives the focus back as well.
    std::unique_ptr<ui::View> taken(win);
    win->removeFromSuperview();
    driver::settle();
    EXPECT_EQ(focused(), behind);
}

// The platform's own layers: an alert focuses its bold button and Escape is its cancel; a sheet
// starts on its first choice and Escape is its cancel button.
TEST_F(KeyboardNavigationTest, AlertsAndSheetsTakeTheKeyboard) {
    ui::Button* behind = button({20, 30, 100, 30});
    driver::settle();
    driver::pressKey(Qt::Key_Tab);

    auto* alert = showAlert(QStringLiteral("请输入手机号码"));
    driver::settle();
    EXPECT_EQ(focused(), alert->buttonAtIndex(0));
    EXPECT_EQ(ui::FocusRing::shownOn(), alert->buttonAtIndex(0)) << "marked, as the keyboard is in use";
    driver::pressKey(Qt::Key_Tab);
    EXPECT_EQ(focused(), alert->buttonAtIndex(0)) << "Tab stays on the alert";
    driver::pressKey(Qt::Key_Escape);
    driver::settle();
    EXPECT_TRUE(ui::AlertView::visibleAlerts().isEmpty());
    EXPECT_EQ(focused(), behind);

    struct Chooser : ui::ActionSheetDelegate {
        void actionSheetClickedButtonAtIndex(ui::ActionSheet* /*sheet*/, int index) override {
            chosen.append(index);
        }
        QList<int> chosen;
    } chooser;
    auto* sheet = new ui::ActionSheet(QString(), &chooser, QStringLiteral("取消"), QString(),
                                      {QStringLiteral("拍照"), QStringLiteral("从相册选择")});
    sheet->showInView(_screen->view());
    driver::settle();
    EXPECT_EQ(focused(), sheet->buttonAtIndex(0));
    driver::pressKey(Qt::Key_Escape);
    EXPECT_EQ(chooser.chosen, QList<int>{sheet->cancelButtonIndex()});

    // A field that was being edited takes the typing back.
    auto* field = add(new ui::TextField(), {20, 100, 200, 40});
    driver::settle();
    driver::pressKey(Qt::Key_Tab);
    ASSERT_TRUE(field->isFirstResponder());
    showAlert(QStringLiteral("请输入密码"));
    driver::settle();
    ASSERT_NE(driver::visibleAlert(), nullptr);
    EXPECT_EQ(focused(), driver::visibleAlert()->buttonAtIndex(0));
    driver::pressKey(Qt::Key_Escape);
    driver::settle();
    driver::typeOnKeyboard(QStringLiteral("ab"));
    EXPECT_EQ(field->text(), QStringLiteral("ab"));
}

// A control that draws its items is one stop: the keyboard starts on the selected item, Left and
// Right move along them, Return or Space presses one as a tap does.
TEST_F(KeyboardNavigationTest, DrawnItemsArePressedOneAtATime) {
    auto* segments = add(new ui::SegmentedControl({QStringLiteral("正在进行"), QStringLiteral("即将开始")}),
                         {20, 100, 200, 29});
    segments->setSelectedSegmentIndex(0);
    int changes = 0;
    segments->addActionForControlEvents([&changes] { ++changes; }, ui::ControlEventValueChanged);
    ui::Button* after = button({20, 200, 100, 30});
    driver::settle();

    driver::pressKey(Qt::Key_Tab);
    ASSERT_EQ(focused(), segments);
    EXPECT_EQ(ui::FocusRing::shownOn(), segments);
    driver::pressKey(Qt::Key_Right);
    EXPECT_EQ(segments->selectedSegmentIndex(), 0) << "moving along does not press";
    driver::pressKey(Qt::Key_Space);
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    EXPECT_EQ(changes, 1);
    driver::pressKey(Qt::Key_Right);
    driver::pressKey(Qt::Key_Left);
    driver::pressKey(Qt::Key_Left);
    driver::pressKey(Qt::Key_Return);
    EXPECT_EQ(segments->selectedSegmentIndex(), 0) << "the keyboard stays within the items";
    driver::pressKey(Qt::Key_Tab);
    EXPECT_EQ(focused(), after);

    auto* tabBar = add(new ui::TabBar(), {0, 519, 320, 49});
    const ui::TabBarItem home(QStringLiteral("首页"), QPixmap(), 0);
    const ui::TabBarItem me(QStringLiteral("我的"), QPixmap(), 4);
    tabBar->setItems({&home, &me});
    tabBar->setSelectedIndex(0);
    QList<int> tapped;
    tabBar->setOnTap([&tapped](int index) { tapped.append(index); });
    driver::settle();
    driver::pressKey(Qt::Key_Tab);
    ASSERT_EQ(focused(), tabBar);
    driver::pressKey(Qt::Key_Right);
    driver::pressKey(Qt::Key_Return);
    EXPECT_EQ(tapped, QList<int>{1});
}

// A press (Return, Space, Enter, the bus's Press) reaches the focused row also where a bar covers its
// centre: the list first brings it out from under the bar, or, when it can scroll no further, the row
// is tapped where it shows.
TEST_F(KeyboardNavigationTest, APressReachesAFocusedRowABarCovers) {
    enum class Press { Return, Space, Enter, Bus };
    enum class Row { ScrolledUnderTheBar, LastRowUnderTheBar };
    const struct {
        const char* name;
        Press press;
        Row row;
    } cases[] = {{"Return, a row the list scrolled under the bar", Press::Return, Row::ScrolledUnderTheBar},
                 {"Space, a row the list scrolled under the bar", Press::Space, Row::ScrolledUnderTheBar},
                 {"Enter, a row the list scrolled under the bar", Press::Enter, Row::ScrolledUnderTheBar},
                 {"the bus, a row the list scrolled under the bar", Press::Bus, Row::ScrolledUnderTheBar},
                 {"Return, the last row, under the bar", Press::Return, Row::LastRowUnderTheBar},
                 {"the bus, the last row, under the bar", Press::Bus, Row::LastRowUnderTheBar}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        SetUp();
        const bool last = each.row == Row::LastRowUnderTheBar;
        NumberedRows rows(last ? 5 : 20);
        ui::TableView* table = listOf(rows, {0, 0, 320, 500}, 100);
        driver::settle();
        const int target = last ? 4 : 5;
        ASSERT_TRUE(tabUntil([this, target] { return rowOf(focused()) == target; }));
        ASSERT_TRUE(driver::waitFor([this, table] {
            return focused() && table->visibleContentRect().contains(rectInTable(focused(), table));
        }));
        // A bar comes over the bottom of the list (as the tab bar lies over a page), the focused row's
        // centre under it.
        auto* bar = coverAt({0, 441, 320, 59});
        table->setContentOffset({0, 100.0 * target - 400});
        driver::settle();
        ui::View* row =
            QApplication::focusWidget() ? qobject_cast<ui::View*>(QApplication::focusWidget()) : nullptr;
        ASSERT_EQ(rowOf(row), target);
        ASSERT_GT(inWindow(row).center().y(), bar->frame().top()) << "its centre lies under the bar";

        switch (each.press) {
        case Press::Return:
            driver::pressKey(Qt::Key_Return);
            break;
        case Press::Space:
            driver::pressKey(Qt::Key_Space);
            break;
        case Press::Enter:
            driver::pressKey(Qt::Key_Enter);
            break;
        case Press::Bus:
            QAccessible::queryAccessibleInterface(row)->actionInterface()->doAction(
                QAccessibleActionInterface::pressAction());
            break;
        }
        EXPECT_EQ(rows.selected, QList<int>{target});
        if (!last) {
            EXPECT_LE(inWindow(row).bottom(), bar->frame().top()) << "the row came out from under the bar";
        }
    }
}

// Page Down and Page Up move the focus only onto a row that shows whole, clear of the bar over the
// page (a button inside a row, only with its row): back at the top, the focus is not left on a row
// under the bar.
TEST_F(KeyboardNavigationTest, PageKeysLeaveTheFocusOnARowWhollyInSight) {
    for (const bool withButtons : {false, true}) {
        SCOPED_TRACE(withButtons ? "rows with a button" : "plain rows");
        SetUp();
        NumberedRows rows(30);
        rows.withButtons = withButtons;
        ui::TableView* table = listOf(rows, {0, 0, 320, 450}, 100);
        auto* bar = coverAt({0, 400, 320, 50});
        // The wheel turned the list a row down, and the focus was left on the lowest row clear of the bar.
        table->setContentOffset({0, 100});
        driver::settle();
        ui::TableViewCell* low = table->cellForRowAtIndexPath({0, 4});
        ASSERT_NE(low, nullptr);
        low->setFocus();
        const auto focusedRow = [] {
            QWidget* widget = QApplication::focusWidget();
            while (widget && !qobject_cast<ui::TableViewCell*>(widget)) {
                widget = widget->parentWidget();
            }
            return qobject_cast<ui::TableViewCell*>(widget);
        };
        const auto wholly = [this, bar, &focusedRow] {
            const ui::View* row = focusedRow();
            return row && inWindow(row).top() >= 0 && inWindow(row).bottom() < bar->frame().top();
        };
        ASSERT_TRUE(wholly());

        for (const Qt::Key key :
             {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_PageUp}) {
            driver::pressKey(key);
            EXPECT_TRUE(driver::waitFor(wholly))
                << (key == Qt::Key_PageUp ? "Page Up" : "Page Down") << " to " << table->contentOffset().y()
                << ", the focus on row " << rowOf(focusedRow());
        }
        EXPECT_EQ(table->contentOffset().y(), 0);
    }
}

// An alert raised while its screen closes keeps the keyboard: the focus goes back to what opened the
// screen only as the alert goes, never onto what lies under it, whether the alert comes before the
// screen begins to close or while it slides away.
TEST_F(KeyboardNavigationTest, AnAlertRaisedWhileItsScreenClosesKeepsTheFocus) {
    enum class Order { AlertThenBack, BackThenAlert };
    for (const Order order : {Order::AlertThenBack, Order::BackThenAlert}) {
        SCOPED_TRACE(order == Order::AlertThenBack ? "alert, then back" : "back, then alert");
        auto root = ui::ViewController::create<ui::ViewController>();
        auto navigation = showStack(root);
        ui::Button* opener = button({20, 100, 100, 30}, root->view());
        auto pushed = ui::ViewController::create<ui::ViewController>();
        ui::Button* submit = button({20, 100, 100, 30}, pushed->view());
        submit->addActionForControlEvents(
            [&navigation, order] {
                if (order == Order::AlertThenBack) {
                    showAlert(QStringLiteral("感谢您的反馈！"));
                }
                navigation->popViewController(true);
                if (order == Order::BackThenAlert) {
                    showAlert(QStringLiteral("感谢您的反馈！"));
                }
            },
            ui::ControlEventTouchUpInside);
        opener->addActionForControlEvents(
            [&navigation, &pushed] { navigation->pushViewController(pushed, true); },
            ui::ControlEventTouchUpInside);
        driver::settle();
        ASSERT_TRUE(tabUntil([this, opener] { return focused() == opener; }));
        driver::pressKey(Qt::Key_Return);
        ASSERT_TRUE(tabUntil([this, submit] { return focused() == submit; }));

        // The screen slides away in its own time.
        ui::setAnimationsFinishImmediately(false);
        driver::pressKey(Qt::Key_Return);
        ASSERT_TRUE(driver::waitFor([&pushed] { return pushed->view()->superview() == nullptr; }));
        driver::settle();
        ui::setAnimationsFinishImmediately(true);
        ASSERT_NE(driver::visibleAlert(), nullptr);
        EXPECT_EQ(focused(), driver::visibleAlert()->buttonAtIndex(0)) << "the alert keeps the focus";

        driver::pressKey(Qt::Key_Return);
        driver::settle();
        EXPECT_EQ(driver::visibleAlert(), nullptr);
        EXPECT_EQ(focused(), opener) << "as the alert goes, the focus is on what opened the screen";
        _window.reset();
    }
}

// Going back when what opened the screen is gone: the stop that now stands where it stood has the
// focus (a bar's button made anew, one of the same name first), else the stop nearest its place in
// what held it (a header showing another panel), else the window's first stop; the same as an alert
// over the closing screen goes. After the key, something that shows has the focus.
TEST_F(KeyboardNavigationTest, GoingBackFocusesWhatStandsWhereTheOpenerStood) {
    enum class Opener { BarButton, ReplacedButton, HeaderChanged, GoneButton };
    const struct {
        const char* name;
        Opener opener;
        bool alert;
    } cases[] = {{"a bar button made anew", Opener::BarButton, false},
                 {"a bar button made anew, under an alert", Opener::BarButton, true},
                 {"a button another took the place of", Opener::ReplacedButton, false},
                 {"a header that shows another button elsewhere in it now", Opener::HeaderChanged, false},
                 {"a button gone, nothing in its place", Opener::GoneButton, false},
                 {"a button gone, nothing in its place, under an alert", Opener::GoneButton, true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        auto root = ui::ViewController::create<ChangingScreen>();
        root->setEdgesForExtendedLayout(ui::RectEdgeNone);
        auto navigation = showStack(root);
        const ui::ViewControllerPtr pushed = ui::ViewController::create<ui::ViewController>();
        const auto push = [navigation = navigation.get(), pushed] {
            navigation->pushViewController(pushed, true);
        };
        ui::Button* first = button({20, 20, 100, 30}, root->view());
        ui::Button* opener = nullptr;
        ui::Button* standIn = nullptr;
        if (each.opener == Opener::BarButton) {
            root->navigationItem()->setRightBarButtonItem(
                ui::BarButtonItem::withTitle(QStringLiteral("扫一扫"), push));
        } else if (each.opener == Opener::HeaderChanged) {
            // Signed out, the header shows its other panel: "点击登录" where the account was.
            auto* header = add(new ui::View(), {0, 100, 320, 100}, root->view());
            auto* account = add(new ui::View(), {0, 0, 320, 100}, header);
            opener = button({200, 60, 100, 30}, account);
            opener->addActionForControlEvents(push, ui::ControlEventTouchUpInside);
            auto* signIn = add(new ui::View(), {0, 0, 320, 100}, header);
            signIn->setHidden(true);
            standIn = button({100, 20, 100, 30}, signIn);
            root->comesBack = [account, signIn] {
                account->setHidden(true);
                signIn->setHidden(false);
            };
        } else {
            opener = button({20, 200, 100, 30}, root->view());
            opener->addActionForControlEvents(push, ui::ControlEventTouchUpInside);
            standIn = button({20, 200, 100, 30}, root->view());
            standIn->setHidden(true);
            root->comesBack = [opener, standIn, gone = each.opener == Opener::GoneButton] {
                opener->setHidden(true);
                standIn->setHidden(gone);
            };
        }
        driver::settle();
        const auto onOpener = [&]() -> bool {
            if (each.opener == Opener::BarButton) {
                const QList<ui::View*> items = navigation->navigationBar()->rightItemViews();
                return !items.isEmpty() && focused() == items.first();
            }
            return focused() == opener;
        };
        ASSERT_TRUE(tabUntil(onOpener));
        driver::pressKey(Qt::Key_Return);
        ASSERT_EQ(navigation->viewControllers().size(), 2u);
        driver::settle();
        if (each.alert) {
            showAlert(QStringLiteral("支付成功！"));
            navigation->popViewController(true);
        } else {
            driver::pressKey(Qt::Key_Escape);
        }
        driver::settle();
        ASSERT_EQ(navigation->viewControllers().size(), 1u);
        if (each.alert) {
            ASSERT_NE(driver::visibleAlert(), nullptr);
            EXPECT_EQ(focused(), driver::visibleAlert()->buttonAtIndex(0));
            driver::pressKey(Qt::Key_Escape);
            driver::settle();
        }
        switch (each.opener) {
        case Opener::BarButton: {
            const QList<ui::View*> items = navigation->navigationBar()->rightItemViews();
            ASSERT_FALSE(items.isEmpty());
            EXPECT_EQ(focused(), items.first()) << "the new button of the same name";
            break;
        }
        case Opener::ReplacedButton:
        case Opener::HeaderChanged:
            EXPECT_EQ(focused(), standIn);
            break;
        case Opener::GoneButton:
            EXPECT_EQ(focused(), first) << "the first stop";
            break;
        }
        EXPECT_EQ(ui::FocusRing::shownOn(), focused());
        _window.reset();
    }
}

// A screen pushed over another, or put in the window in place of another, has the focus as a whole, so
// that something that shows has it, while no stop of it does: the first Tab lands on the window's first
// stop, its back button.
TEST_F(KeyboardNavigationTest, APushedScreenHasTheFocusAsAWhole) {
    auto root = ui::ViewController::create<ui::ViewController>();
    auto navigation = showStack(root);
    ui::Button* opener = button({20, 100, 100, 30}, root->view());
    // A screen of no stops but its bar's, as the scanner without a camera.
    auto pushed = ui::ViewController::create<ui::ViewController>();
    pushed->navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::withTitle(QStringLiteral("相册"), [] {}));
    opener->addActionForControlEvents(
        [&navigation, &pushed] { navigation->pushViewController(pushed, true); },
        ui::ControlEventTouchUpInside);
    driver::settle();
    ASSERT_TRUE(tabUntil([this, opener] { return focused() == opener; }));
    driver::pressKey(Qt::Key_Return);
    driver::settle();
    EXPECT_EQ(QApplication::focusWidget(), pushed->view());
    EXPECT_EQ(focused(), nullptr);
    EXPECT_EQ(ui::FocusRing::shownOn(), nullptr);
    driver::pressKey(Qt::Key_Return);
    EXPECT_EQ(navigation->viewControllers().size(), 2u) << "a press on the screen does nothing";
    driver::pressKey(Qt::Key_Tab);
    EXPECT_EQ(focused(), navigation->navigationBar()->backButtonView());

    // A window's new root, as the welcome pages lead on to the tabs, has it likewise.
    auto next = ui::ViewController::create<ui::ViewController>();
    ui::Button* onNext = button({20, 100, 100, 30}, next->view());
    _window->setRootViewController(next);
    driver::settle();
    EXPECT_EQ(QApplication::focusWidget(), next->view());
    driver::pressKey(Qt::Key_Tab);
    EXPECT_EQ(focused(), onNext);
    _window.reset();
}

// A modal layer that goes when what had the focus before it is gone (the button of a card that went
// with it) gives the focus to what stands in its place, else the first stop: never to nothing.
TEST_F(KeyboardNavigationTest, ALayerWhoseEarlierFocusIsGoneGivesTheFocusToTheFirstStop) {
    ui::Button* first = button({20, 30, 100, 30});
    auto* card = add(new ui::View(), {20, 200, 280, 150});
    card->setHidden(true);
    ui::Button* next = button({20, 20, 100, 30}, card);
    ui::setModalLayer(card, [next] { return next; });
    card->setHidden(false);
    driver::settle();
    ASSERT_EQ(focused(), next);
    driver::pressKey(Qt::Key_Return);
    delete card;
    auto* alert = showAlert(QStringLiteral("支付成功！"));
    driver::settle();
    ASSERT_EQ(focused(), alert->buttonAtIndex(0));
    driver::pressKey(Qt::Key_Return);
    driver::settle();
    EXPECT_EQ(focused(), first);
}

// The return key of a form's field ends its editing, as the form asks, and the keyboard focus stays on
// the field, told as focused on the bus: Tab goes on from there, and typing edits the field again.
TEST_F(KeyboardNavigationTest, AReturnThatEndsEditingLeavesTheFocusOnTheField) {
    struct Resigning : ui::TextFieldDelegate {
        bool textFieldShouldReturn(ui::TextField* field) override {
            field->resignFirstResponder();
            return true;
        }
    } resigning;
    auto* field = add(new ui::TextField(), {20, 100, 200, 40});
    field->setDelegate(&resigning);
    ui::Button* after = button({20, 200, 100, 30});
    driver::settle();

    driver::pressKey(Qt::Key_Tab);
    ASSERT_TRUE(field->isFirstResponder());
    driver::typeOnKeyboard(QStringLiteral("ab"));
    driver::pressKey(Qt::Key_Return);
    EXPECT_FALSE(field->isFirstResponder()) << "the editing ended";
    EXPECT_EQ(focused(), field);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(field)->state().focused);
    EXPECT_EQ(ui::FocusRing::shownOn(), field);

    driver::typeOnKeyboard(QStringLiteral("c"));
    EXPECT_TRUE(field->isFirstResponder()) << "typing on the focused field edits it again";
    EXPECT_EQ(field->text(), QStringLiteral("abc"));
    driver::pressKey(Qt::Key_Return);
    driver::pressKey(Qt::Key_Tab);
    EXPECT_EQ(focused(), after);
    EXPECT_EQ(field->text(), QStringLiteral("abc"));
}

// A button busy with what it sent (disabled while its request runs) keeps the keyboard's place: its
// screen has the focus meanwhile and the button has it again once enabled; a layer that comes and goes
// meanwhile gives it back to the button, at once or once it is enabled.
TEST_F(KeyboardNavigationTest, ABusyButtonKeepsItsPlace) {
    button({20, 30, 100, 30});
    ui::Button* pay = button({20, 100, 100, 30});
    pay->addActionForControlEvents([pay] { pay->setEnabled(false); }, ui::ControlEventTouchUpInside);
    driver::settle();
    ASSERT_TRUE(tabUntil([this, pay] { return focused() == pay; }));

    driver::pressKey(Qt::Key_Return);
    driver::settle();
    EXPECT_EQ(QApplication::focusWidget(), _screen->view()) << "its screen holds its place";
    pay->setEnabled(true);
    EXPECT_EQ(focused(), pay);
    EXPECT_EQ(ui::FocusRing::shownOn(), pay);

    for (const bool enabledUnderTheAlert : {true, false}) {
        SCOPED_TRACE(enabledUnderTheAlert ? "enabled under the alert" : "enabled after it");
        driver::pressKey(Qt::Key_Return);
        driver::settle();
        auto* alert = showAlert(QStringLiteral("支付密码错误"));
        driver::settle();
        ASSERT_EQ(focused(), alert->buttonAtIndex(0));
        if (enabledUnderTheAlert) {
            pay->setEnabled(true);
            EXPECT_EQ(focused(), alert->buttonAtIndex(0)) << "nothing under the alert takes the focus";
        }
        driver::pressKey(Qt::Key_Escape);
        driver::settle();
        if (!enabledUnderTheAlert) {
            EXPECT_EQ(QApplication::focusWidget(), _screen->view());
            pay->setEnabled(true);
        }
        EXPECT_EQ(focused(), pay);
    }
}

} // namespace

// The keyboard's way through a screen: which views the focus chain holds and in what order, scrolling
// a focused view into sight, the keys a focused view gets, and the focus ring.

#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/accessibility/covered.h"
#include "platform/ui/accessibility/focus_chain.h"
#include "platform/ui/accessibility/focus_ring.h"
#include "platform/ui/accessibility/keyboard_navigation.h"
#include "platform/ui/accessibility/modal_layer.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/tap_gesture_recognizer.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/lists/scroll_view.h"
#include "platform/ui/lists/segmented_control.h"
#include "tests/support/driver/driver.h"

#include <QAccessible>
#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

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

    ui::ViewControllerPtr _screen;
    std::unique_ptr<ui::Window> _window;
    int _presses = 0;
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
    auto* cover = add(new ui::View(), {0, 0, 320, 568});
    cover->setBackgroundColor(Qt::white);
    ui::Button* onCover = button({100, 250, 120, 40}, cover);
    driver::settle();
    EXPECT_EQ(chain(), QList<ui::View*>{onCover});
}

TEST_F(KeyboardNavigationTest, CoveredViewsAreNeitherShownToTheUserNorStops) {
    ui::Button* inTheOpen = button({20, 30, 100, 30});
    auto* scrollView = add(new ui::ScrollView(), {0, 100, 320, 200});
    scrollView->setContentSize({320, 400});
    ui::Button* scrolledAway = button({20, 350, 100, 30}, scrollView);
    ui::Button* aboveTheContent = button({20, -60, 100, 30}, scrollView);
    auto* bar = add(new ui::View(), {0, 90, 320, 60});
    bar->setBackgroundColor(Qt::white);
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

} // namespace

/*
 * Tests for the button control. They cover action order on taps, state-dependent titles, colours
 * and images with their fallbacks, per-view backgrounds against the shared pixmap cache, and
 * intrinsic size and content layout. Tests that need real touches use ButtonScreen, which puts one
 * button in a shown window and taps it through the driver. The other tests build a bare Button and
 * read its properties directly.
 */
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/core/view_controller.h"
#include "tests/support/driver/driver.h"

#include <QFontMetricsF>
#include <QPixmapCache>
#include <gtest/gtest.h>

namespace {

// A pixmap filled with one colour, so a test can check any pixel, such as (0, 0), for that colour.
QPixmap swatch(const QColor& color, QSize size = {10, 9}) {
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}

// A screen holding one button at a known place, in a shown window.
struct ButtonScreen {
    // The button goes into the controller's view before the window is shown, so driver taps reach
    // it at its frame.
    ButtonScreen()
        : controller(ui::ViewController::create())
        , button(new ui::Button(ui::ButtonType::Custom, {20, 100, 120, 40})) {
        controller->view()->addSubview(button);
        window = driver::showWindow(controller);
    }

    ui::ViewControllerPtr controller;
    // A raw pointer: a test may delete the button through it, after which it must not be used.
    ui::Button* button;
    std::unique_ptr<ui::Window> window;
};

TEST(ButtonTest, ActionsRunInTheOrderAddedOnEachTap) {
    ButtonScreen screen;
    QStringList calls;
    // Two actions are on touch-up and one on touch-down. A tap sends down before up, and actions
    // for one event run in the order they were added, so the result is down, flip, owner.
    screen.button->addActionForControlEvents([&] { calls << "flip"; }, ui::ControlEventTouchUpInside);
    screen.button->addActionForControlEvents([&] { calls << "down"; }, ui::ControlEventTouchDown);
    screen.button->addActionForControlEvents([&] { calls << "owner"; }, ui::ControlEventTouchUpInside);
    ASSERT_TRUE(driver::tap(screen.button));
    EXPECT_EQ(calls, QStringList({"down", "flip", "owner"}));
    // Two quick taps are two taps.
    ASSERT_TRUE(driver::tap(screen.button));
    ASSERT_TRUE(driver::tap(screen.button));
    EXPECT_EQ(calls.count("owner"), 3);
    EXPECT_FALSE(screen.button->isHighlighted());
}

TEST(ButtonTest, ActionSeesTheStateAnEarlierActionSet) {
    ButtonScreen screen;
    std::vector<bool> seen;
    screen.button->addActionForControlEvents(
        [&] { screen.button->setSelected(!screen.button->isSelected()); }, ui::ControlEventTouchUpInside);
    screen.button->addActionForControlEvents([&] { seen.push_back(screen.button->isSelected()); },
                                             ui::ControlEventTouchUpInside);
    driver::tap(screen.button);
    driver::tap(screen.button);
    EXPECT_EQ(seen, std::vector<bool>({true, false}));
}

TEST(ButtonTest, DisabledButtonSendsNothing) {
    ButtonScreen screen;
    int taps = 0;
    screen.button->addActionForControlEvents([&] { ++taps; },
                                             ui::ControlEventTouchUpInside | ui::ControlEventTouchDown);
    screen.button->setEnabled(false);
    driver::tap(screen.button);
    // Sending the event by hand is ignored too while the button is disabled.
    screen.button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(taps, 0);
    screen.button->setEnabled(true);
    driver::tap(screen.button);
    EXPECT_EQ(taps, 2);
}

TEST(ButtonTest, AnActionMayDestroyTheButton) {
    ButtonScreen screen;
    int later = 0;
    // The first action deletes the button, so dispatch must stop and never run the second action.
    screen.button->addActionForControlEvents([&] { delete screen.button; }, ui::ControlEventTouchUpInside);
    screen.button->addActionForControlEvents([&] { ++later; }, ui::ControlEventTouchUpInside);
    screen.button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(later, 0);
}

TEST(ButtonTest, StateValuesFallBackToTheStatesTheyInclude) {
    ui::Button button;
    button.setTitleForState("normal", ui::ControlStateNormal);
    button.setTitleForState("selected", ui::ControlStateSelected);
    button.setTitleForState("highlighted", ui::ControlStateHighlighted);
    struct Case {
        unsigned state;
        QString title;
    };
    // For combined states, highlighted wins over selected. Disabled with nothing set falls back to
    // normal, and selected plus disabled falls back to selected.
    const Case cases[] = {
        {ui::ControlStateNormal, "normal"},
        {ui::ControlStateSelected, "selected"},
        {ui::ControlStateHighlighted, "highlighted"},
        {ui::ControlStateDisabled, "normal"},
        {ui::ControlStateSelected | ui::ControlStateHighlighted, "highlighted"},
        {ui::ControlStateSelected | ui::ControlStateDisabled, "selected"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(button.titleForState(c.state), c.title) << c.state;
    }
    button.setSelected(true);
    // The current title follows the button's state and is pushed into the title label.
    EXPECT_EQ(button.currentTitle(), "selected");
    EXPECT_EQ(button.titleLabel()->text(), "selected");
}

TEST(ButtonTest, TitleColoursImagesAndBackgroundsFollowTheState) {
    ui::Button button;
    // Before any colour is set, a custom button's title colour is white.
    EXPECT_EQ(button.titleColorForState(ui::ControlStateNormal), ui::Color::whiteColor());
    button.setTitleColorForState(ui::Color::orangeColor(), ui::ControlStateNormal);
    button.setImageForState(swatch(Qt::gray), ui::ControlStateNormal);
    button.setImageForState(swatch(Qt::yellow), ui::ControlStateSelected);
    button.setBackgroundImageForState(swatch(Qt::red), ui::ControlStateNormal);
    EXPECT_EQ(button.titleLabel()->textColor(), ui::Color::orangeColor());
    EXPECT_EQ(button.currentImage().toImage().pixelColor(0, 0), QColor(Qt::gray));
    button.setSelected(true);
    EXPECT_EQ(button.imageView()->image().toImage().pixelColor(0, 0), QColor(Qt::yellow));
    // Only a normal background was set, so the selected state falls back to it.
    EXPECT_EQ(button.currentBackgroundImage().toImage().pixelColor(0, 0), QColor(Qt::red));

    ui::Button system(ui::ButtonType::System);
    system.setTitleForState("取消", ui::ControlStateNormal);
    // A system button's normal title colour is its tint, and its highlighted colour is the same
    // with lower alpha.
    const QColor tint = system.titleColorForState(ui::ControlStateNormal);
    EXPECT_EQ(tint, system.tintColor());
    EXPECT_LT(system.titleColorForState(ui::ControlStateHighlighted).alphaF(), tint.alphaF());
    EXPECT_EQ(system.titleForState(ui::ControlStateNormal), "取消");
}

// A background made for one view, as screens make them from a colour, is scaled for that view alone:
// it covers the view at each size it takes, and a hundred buttons and fields drawn with their own
// backgrounds leave the pixmap cache views share to the pictures they share.
TEST(ButtonTest, BackgroundsMadeForEachViewDrawWithoutFillingTheSharedPictureCache) {
    // QPixmapCache is process-wide, so its limit is saved and restored. The small limit means a
    // hundred cached backgrounds would push out the shared entry.
    const int limit = QPixmapCache::cacheLimit();
    QPixmapCache::clear();
    QPixmapCache::setCacheLimit(512);
    QPixmapCache::insert(QStringLiteral("shared picture"), swatch(Qt::blue));
    for (int i = 0; i < 100; ++i) {
        ui::Button button(ui::ButtonType::Custom, {0, 0, 120, 40});
        // One-pixel backgrounds must be scaled up to cover the whole 120 by 40 view.
        button.setBackgroundImageForState(swatch(Qt::red, {1, 1}), ui::ControlStateNormal);
        ui::TextField field({0, 0, 120, 40});
        field.setBackground(swatch(Qt::green, {1, 1}));
        ASSERT_EQ(button.grab().toImage().pixelColor(60, 20), QColor(Qt::red));
        ASSERT_EQ(field.grab().toImage().pixelColor(60, 20), QColor(Qt::green));
        if (i == 0) {
            // After resizing to 200 by 60, a pixel near the far corner is still red, so the
            // background is scaled again for the new size.
            button.setFrame({0, 0, 200, 60});
            EXPECT_EQ(button.grab().toImage().pixelColor(190, 55), QColor(Qt::red));
        }
    }
    QPixmap shared;
    // The shared entry is still there, so per-view backgrounds stayed out of the cache.
    EXPECT_TRUE(QPixmapCache::find(QStringLiteral("shared picture"), &shared));
    QPixmapCache::setCacheLimit(limit);
}

TEST(ButtonTest, IntrinsicSizeIsContentPlusInsets) {
    ui::Button button;
    button.setTitleForState("登录", ui::ControlStateNormal);
    button.titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    // sizeThatFits with a zero size gives the title's natural size.
    const QSizeF title = button.titleLabel()->sizeThatFits({0, 0});
    EXPECT_EQ(button.intrinsicContentSize(), title);
    button.setContentEdgeInsets({6, 4, 6, 4});
    // The 6s add 12 to the height and the 4s add 8 to the width.
    EXPECT_EQ(button.intrinsicContentSize(), QSizeF(title.width() + 8, title.height() + 12));
    button.setImageForState(swatch(Qt::black, {20, 30}), ui::ControlStateNormal);
    // A 20 by 30 image sits beside the title, so the width grows by 20 to title plus 28. The
    // height becomes the image's 30 plus 12, which is 42.
    EXPECT_EQ(button.intrinsicContentSize(), QSizeF(title.width() + 28, 42));
    // The title font set on the title label counts.
    button.titleLabel()->setFont(ui::Font::systemFontOfSize(28));
    EXPECT_EQ(button.intrinsicContentSize().width(), button.titleLabel()->sizeThatFits({0, 0}).width() + 28);
    EXPECT_GT(button.intrinsicContentSize().width(), title.width() + 28);
}

TEST(ButtonTest, ContentIsCentredInsideTheInsets) {
    ui::Button button(ui::ButtonType::Custom, {0, 0, 200, 40});
    button.setTitleForState("确定", ui::ControlStateNormal);
    button.setImageForState(swatch(Qt::black, {20, 20}), ui::ControlStateNormal);
    const QRectF image = button.imageView()->frame();
    const QRectF title = button.titleLabel()->frame();
    EXPECT_EQ(image.size(), QSizeF(20, 20));
    // The image sits flush against the title's left edge. Together they are centred at x = 100,
    // half of 200, and the title is centred at y = 20, half of 40.
    EXPECT_DOUBLE_EQ(image.right(), title.left());
    EXPECT_NEAR((image.left() + title.right()) / 2, 100, 0.5);
    EXPECT_NEAR(title.center().y(), 20, 0.5);
}

} // namespace

/*
 * Checks OrangeButtonView and RoundCornerButton: the inner button's type, colours, background
 * images, insets, font and corners. It also checks how each view sizes with and without size
 * constraints, and how taps reach actions and blocks. Colours are compared by equality against the
 * constants below, so the widgets must produce exactly these components. Views are built
 * standalone to read properties or lay out a frame-made view, and in a WidgetHost when layout
 * against the root or tapping is needed.
 */
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"
#include "platform/ui/controls/label.h"
#include "tests/support/driver/driver.h"
#include "tests/widgets/widget_host.h"
#include "widgets/orange_button_view.h"
#include "widgets/round_corner_button.h"

#include <gtest/gtest.h>

namespace {

// Full red, half green, no blue, opaque: the orange both schemes use.
const QColor kOrange = ui::Color::colorWithRedGreenBlueAlpha(1.0, 0.5, 0.0, 1.0);
const QColor kWhite = ui::Color::whiteColor();
// The background every RoundCornerButton takes while disabled, whichever scheme it had.
const QColor kDisabledOrange = ui::Color::colorWithRedGreenBlueAlpha(0.74, 0.36, 0.0, 1.0);

TEST(OrangeButtonViewTest, InnerButtonLooksAndSizesAsTheAppsActionButton) {
    WidgetHost host;
    auto* view = host.place(new OrangeButtonView, [&](ui::ConstraintMaker& make) {
        make.left.equalTo(host.root()).offset(20);
        make.top.equalTo(host.root()).offset(20);
    });
    ui::Button* button = view->orangeButton();
    // Set before layout so the button's natural size, which the view adopts, includes the title.
    button->setTitleForState(QStringLiteral("保存"), ui::ControlStateNormal);
    host.layout();

    EXPECT_EQ(view->subviews(), QList<ui::View*>{button});
    EXPECT_EQ(button->buttonType(), ui::ButtonType::Custom);
    EXPECT_EQ(button->titleColorForState(ui::ControlStateNormal), kWhite);
    EXPECT_FALSE(button->backgroundImageForState(ui::ControlStateNormal).isNull());
    EXPECT_FALSE(button->backgroundImageForState(ui::ControlStateHighlighted).isNull());
    // Normal and highlighted states must have different background images, compared as pixels
    // rather than as pixmap handles.
    EXPECT_NE(button->backgroundImageForState(ui::ControlStateNormal).toImage(),
              button->backgroundImageForState(ui::ControlStateHighlighted).toImage());
    EXPECT_EQ(button->contentEdgeInsets(), (ui::EdgeInsets{6, 4, 6, 4}));
    EXPECT_DOUBLE_EQ(ui::Font::pointSize(button->titleLabel()->font()), 14);
    // Rounded with radius 14 yet not clipping, unlike RoundCornerButton.
    EXPECT_DOUBLE_EQ(button->cornerRadius(), 14);
    EXPECT_FALSE(button->clipsToBounds());

    // Without constraints on its size the view takes the button's natural size and the button fills it.
    EXPECT_EQ(view->frame().size(), button->intrinsicContentSize());
    // The button fills the view from its origin, so its frame equals the view's bounds.
    EXPECT_EQ(button->frame(), view->bounds());
}

TEST(OrangeButtonViewTest, OwnersActionRunsOnTap) {
    WidgetHost host;
    auto* view = host.place(new OrangeButtonView, [&](ui::ConstraintMaker& make) {
        make.left.equalTo(host.root()).offset(20);
        make.top.equalTo(host.root()).offset(20);
        make.size.equalTo(QSizeF(280, 36));
    });
    int taps = 0;
    view->orangeButton()->addActionForControlEvents([&] { ++taps; }, ui::ControlEventTouchUpInside);
    // The tap lands on the outer view. It must reach the inner button and run the owner's
    // TouchUpInside action exactly once.
    ASSERT_TRUE(driver::tap(view));
    EXPECT_EQ(taps, 1);
    // With an explicit 280 by 36 size, the inner button stretches to the same frame.
    EXPECT_EQ(view->orangeButton()->frame(), QRectF(0, 0, 280, 36));
}

TEST(RoundCornerButtonTest, StartsWhiteWithOrangeTitleAndRoundedClippedCorners) {
    // Built without a host: only properties are read; nothing is laid out or tapped.
    RoundCornerButton view;
    ui::Button* button = view.roundCornerButton();
    EXPECT_EQ(button->buttonType(), ui::ButtonType::System);
    EXPECT_EQ(button->backgroundColor(), kWhite);
    EXPECT_EQ(button->titleColorForState(ui::ControlStateNormal), kOrange);
    EXPECT_DOUBLE_EQ(button->cornerRadius(), 10);
    EXPECT_TRUE(button->clipsToBounds());
    EXPECT_DOUBLE_EQ(ui::Font::pointSize(button->titleLabel()->font()), 14);

    // Each setter is forwarded to the inner button, checked through the button's own font, radius
    // and title.
    view.setTitleFontSize(16);
    view.setButtonCornerRadius(18);
    view.setButtonTitle(QStringLiteral("登录"));
    EXPECT_DOUBLE_EQ(ui::Font::pointSize(button->titleLabel()->font()), 16);
    EXPECT_DOUBLE_EQ(button->cornerRadius(), 18);
    EXPECT_EQ(button->titleForState(ui::ControlStateNormal), QStringLiteral("登录"));
}

TEST(RoundCornerButtonTest, TapRunsTheBlockOnlyWhileEnabledAndSet) {
    WidgetHost host;
    auto* view = host.place(new RoundCornerButton,
                            [&](ui::ConstraintMaker& make) { make.center.equalTo(host.root()); });
    view->setButtonTitle(QStringLiteral("下一步"));

    ASSERT_TRUE(driver::tap(view)); // no block: nothing happens

    int taps = 0;
    view->setButtonClicked([&] { ++taps; });
    ASSERT_TRUE(driver::tap(view));
    EXPECT_EQ(taps, 1);

    // While disabled the tap is still delivered, but the block must not run, so taps stays 1.
    view->setButtonDisabled();
    ASSERT_TRUE(driver::tap(view));
    EXPECT_EQ(taps, 1);

    // Enabling again lets the next tap through, making 2.
    view->setButtonEnabled();
    ASSERT_TRUE(driver::tap(view));
    EXPECT_EQ(taps, 2);
}

TEST(RoundCornerButtonTest, DisablingKeepsTheTitleColourAndEnablingRestoresTheScheme) {
    struct Case {
        const char* name;
        // Pointer to the scheme setter to apply, with the background and title colours that scheme
        // gives while enabled.
        void (RoundCornerButton::*scheme)();
        QColor background;
        QColor title;
    };
    const Case cases[] = {
        {"orange scheme", &RoundCornerButton::setOrangeBGAndWhiteTitle, kOrange, kWhite},
        {"white scheme", &RoundCornerButton::setWhiteBGAndOrangeTitle, kWhite, kOrange},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        RoundCornerButton view;
        (view.*test.scheme)();
        ui::Button* button = view.roundCornerButton();

        // Disabling swaps only the background to the disabled orange; the scheme's title colour
        // stays.
        view.setButtonDisabled();
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(button->backgroundColor(), kDisabledOrange);
        EXPECT_EQ(button->titleColorForState(ui::ControlStateNormal), test.title);

        view.setButtonEnabled();
        EXPECT_TRUE(button->isEnabled());
        // Enabling restores this scheme's background, not a fixed default.
        EXPECT_EQ(button->backgroundColor(), test.background);
        EXPECT_EQ(button->titleColorForState(ui::ControlStateNormal), test.title);
    }
}

TEST(RoundCornerButtonTest, AsksFor220By40WhateverItsTitle) {
    WidgetHost host;
    // Empty, short and very long titles must all give 220 by 40: the title never widens or shrinks
    // the natural size.
    for (const QString& title :
         {QString(), QStringLiteral("登录"), QStringLiteral("这是一个非常非常长的按钮标题文字")}) {
        SCOPED_TRACE(title.toStdString());
        RoundCornerButton view;
        view.setButtonTitle(title);
        EXPECT_EQ(view.intrinsicContentSize(), QSizeF(220, 40));
    }
    // Placed without size constraints, a button with an ordinary title lays out at that size.
    auto* view = host.place(new RoundCornerButton, [&](ui::ConstraintMaker& make) {
        make.left.equalTo(host.root()).offset(10);
        make.top.equalTo(host.root()).offset(10);
    });
    view->setButtonTitle(QStringLiteral("注册"));
    host.layout();
    // With only left and top fixed, layout falls back on the 220 by 40 natural size, and the inner
    // button fills it from the origin.
    EXPECT_EQ(view->frame().size(), QSizeF(220, 40));
    EXPECT_EQ(view->roundCornerButton()->frame(), QRectF(0, 0, 220, 40));
}

TEST(RoundCornerButtonTest, FrameMadeButtonFillsItsFrame) {
    // The login screen's small register button in the navigation bar.
    RoundCornerButton view(QRectF(0, 0, 52, 25));
    // Lays out the inner button against the frame given at construction, with no host. The 52 by
    // 25 frame wins over the 220 by 40 natural size.
    view.layoutIfNeeded();
    EXPECT_EQ(view.frame().size(), QSizeF(52, 25));
    EXPECT_EQ(view.roundCornerButton()->frame(), QRectF(0, 0, 52, 25));
}

} // namespace

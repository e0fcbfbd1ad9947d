/*
 * Runs CheckBox and OrangeCheckBox through the same checks via kKinds. Each is placed as a
 * 20-point box centred on the root, then tapped, double-clicked and driven through its
 * accessibility interface. A last test draws the orange style kit's empty and checked boxes into
 * transparent images at four times size. It then tests single pixels at chosen points for paint.
 */
#include "platform/ui/controls/color.h"
#include "tests/support/driver/driver.h"
#include "tests/widgets/widget_host.h"
#include "widgets/check_box.h"
#include "widgets/check_box_style_kit.h"
#include "widgets/orange_check_box.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Kind {
    const char* name;
    std::function<CheckBox*()> make;
};

// Factories, so each loop pass builds a fresh box of that kind for its own host.
const Kind kKinds[] = {
    {"CheckBox", [] { return new CheckBox; }},
    {"OrangeCheckBox", [] { return new OrangeCheckBox; }},
};

// A 20-point box in the middle of the screen, as the forms show it.
CheckBox* placeBox(WidgetHost& host, CheckBox* box) {
    return host.place(box, [&](ui::ConstraintMaker& make) {
        make.center.equalTo(host.root());
        make.size.equalTo(QSizeF(20, 20));
    });
}

TEST(CheckBoxTest, TapsToggleAndOwnersActionSeesTheNewState) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        WidgetHost host;
        CheckBox* box = placeBox(host, kind.make());
        EXPECT_FALSE(box->isSelected());
        EXPECT_EQ(box->backgroundColor().alpha(), 0);

        QList<bool> seen;
        // The action reads isSelected() when it runs. The recorded true, false, true shows that
        // the state has already flipped by then.
        box->addActionForControlEvents([&] { seen.append(box->isSelected()); },
                                       ui::ControlEventTouchUpInside);
        ASSERT_TRUE(driver::tap(box));
        EXPECT_TRUE(box->isSelected());
        ASSERT_TRUE(driver::tap(box));
        ASSERT_TRUE(driver::tap(box));
        EXPECT_TRUE(box->isSelected());
        EXPECT_EQ(seen, (QList<bool>{true, false, true}));
    }
}

TEST(CheckBoxTest, TwoQuickTapsLeaveItUnticked) {
    WidgetHost host;
    auto* box = placeBox(host, new OrangeCheckBox);
    QWidget* window = box->window();
    // The double-click is sent to the window, so the box centre is first mapped into window
    // coordinates.
    const QPoint centre = box->mapTo(window, box->rect().center());
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    driver::settle();
    // Two quick clicks are expected to toggle twice, ending unticked.
    EXPECT_FALSE(box->isSelected());
}

TEST(CheckBoxTest, ScreenReadersSeeACheckBoxThatTheyCanToggle) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        WidgetHost host;
        CheckBox* box = placeBox(host, kind.make());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::CheckBox);
        EXPECT_TRUE(accessible->state().checkable);
        EXPECT_FALSE(accessible->state().checked);
        QAccessibleActionInterface* actions = accessible->actionInterface();
        ASSERT_NE(actions, nullptr);
        EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // Both the toggle and the press action flip the selection, and the accessible checked
        // state follows isSelected().
        actions->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_TRUE(box->isSelected());
        EXPECT_TRUE(accessible->state().checked);
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_FALSE(box->isSelected());
    }
}

// Whether the pixel nearest `point` (in points, drawn `scale` times larger) carries paint.
bool paintedAt(const QImage& image, const QPointF& point, double scale) {
    // Scales the point to pixels and rounds to the nearest one; at scale 4, point (2, 10) reads
    // pixel (8, 40).
    return qAlpha(image.pixel((point * scale).toPoint())) > 0;
}

QImage drawBox(const std::function<void(QPainter&, const QRectF&)>& draw, double scale) {
    // 20 by 20 points become 80 by 80 pixels at scale 4. The image is cleared to transparent so
    // that any alpha marks paint.
    QImage image(QSize(20, 20) * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    draw(painter, QRectF(0, 0, 20, 20));
    return image;
}

TEST(CheckBoxStyleKitTest, TwentyPointBoxDrawsTheOutlineAndTheTickThroughItsPoints) {
    constexpr double kScale = 4;
    // The tick points are its vertices. The outline points are the edge midpoints of a square
    // inset 2 from each side. inside lies within that square but off the tick; margin lies outside
    // it.
    const QPointF tick[] = {{5.33, 10.67}, {9.39, 16.67}, {16.67, 4.67}};
    const QPointF outline[] = {{2, 10}, {18, 10}, {10, 2}, {10, 18}};
    const QPointF inside{10, 6};
    const QPointF margin{1, 1};

    const QImage checked = drawBox(CheckBoxOrangeStyleKit::drawCheckBoxCheckedWithFrame, kScale);
    const QImage empty = drawBox(CheckBoxOrangeStyleKit::drawCheckBoxEmptyWithFrame, kScale);
    for (const QPointF& point : tick) {
        EXPECT_TRUE(paintedAt(checked, point, kScale)) << point.x() << "," << point.y();
        EXPECT_FALSE(paintedAt(empty, point, kScale)) << point.x() << "," << point.y();
    }
    for (const QPointF& point : outline) {
        EXPECT_TRUE(paintedAt(checked, point, kScale)) << point.x() << "," << point.y();
        EXPECT_TRUE(paintedAt(empty, point, kScale)) << point.x() << "," << point.y();
    }
    for (const QImage& image : {checked, empty}) {
        EXPECT_FALSE(paintedAt(image, inside, kScale));
        EXPECT_FALSE(paintedAt(image, margin, kScale));
    }
    // The outline colour read at (2, 10): full red, about half green, no blue.
    const QColor stroke = QColor::fromRgba(checked.pixel((QPointF(2, 10) * kScale).toPoint()));
    EXPECT_EQ(stroke.red(), 255);
    EXPECT_NEAR(stroke.green(), 128, 2);
    EXPECT_EQ(stroke.blue(), 0);
}

} // namespace

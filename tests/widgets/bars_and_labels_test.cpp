/*
 * Checks MenuBarView, DeleteLineLabel and ServiceLabelView by placing each in a WidgetHost with
 * constraints, laying it out, and then reading colours, fonts, subviews, frames, painted pixels
 * and tap callbacks. The MenuBarViewTest fixture builds one full-width bar with both texts and
 * lays it out before each test. Any test that adds or removes subviews calls host.layout() again
 * before it reads frames. driver::tap's result only says the tap was delivered, so counters or
 * lists filled by the widget's blocks show whether the widget passed it on. DeleteLineLabel is
 * drawn beside a plain Label with the same text, size and font, so any pixel difference comes from
 * the line alone.
 */
#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "tests/support/driver/driver.h"
#include "tests/widgets/widget_host.h"
#include "widgets/delete_line_label.h"
#include "widgets/menu_bar_view.h"
#include "widgets/service_label_view.h"

#include <gtest/gtest.h>

namespace {

class MenuBarViewTest : public ::testing::Test {
protected:
    MenuBarViewTest() {
        // The bar is pinned only to the root's left, right and top. Its height is left to its
        // content, which the frame tests check as the title height plus 16.
        bar = host.place(new MenuBarView, [&](ui::ConstraintMaker& make) {
            make.left.equalTo(host.root());
            make.right.equalTo(host.root());
            make.top.equalTo(host.root()).offset(30);
        });
        bar->titleLabel()->setText(QStringLiteral("抢赠品"));
        bar->detailLabel()->setText(QStringLiteral("更多"));
        host.layout();
    }

    WidgetHost host;
    MenuBarView* bar = nullptr;
};

TEST_F(MenuBarViewTest, WhiteBarWithOrangeTitleAndGreyTappableDetail) {
    EXPECT_EQ(bar->backgroundColor(), ui::Color::whiteColor());
    EXPECT_EQ(bar->titleLabel()->textColor(), ui::Color::orangeColor());
    EXPECT_DOUBLE_EQ(ui::Font::pointSize(bar->titleLabel()->font()), 14);
    EXPECT_EQ(bar->detailLabel()->textColor(), ui::Color::grayColor());
    EXPECT_DOUBLE_EQ(ui::Font::pointSize(bar->detailLabel()->font()), 12);
    EXPECT_TRUE(bar->detailLabel()->isUserInteractionEnabled());
    // Order matters here: title, then detail. The arrow view already has an image but becomes a
    // subview only through showArrow().
    EXPECT_EQ(bar->subviews(), (QList<ui::View*>{bar->titleLabel(), bar->detailLabel()}));
    EXPECT_FALSE(bar->arrowImageView()->image().isNull());

    bar->setTitleColor(ui::Color::blackColor());
    EXPECT_EQ(bar->titleLabel()->textColor(), ui::Color::blackColor());
}

TEST_F(MenuBarViewTest, TitleSetsTheHeightAndDetailSitsAtTheRight) {
    const QRectF title = bar->titleLabel()->frame();
    const QRectF detail = bar->detailLabel()->frame();
    // 8-point insets: the title sits 8 from the top and the bar is the title height plus 16, so 8
    // points remain below it. The detail's right edge at 312 is 8 in from the 320-point root width
    // that the bar spans.
    EXPECT_EQ(title.left(), 8);
    EXPECT_EQ(title.top(), 8);
    EXPECT_EQ(bar->frame().height(), title.height() + 16);
    EXPECT_DOUBLE_EQ(detail.center().y(), title.center().y());
    EXPECT_DOUBLE_EQ(detail.right(), 320 - 8);
}

TEST_F(MenuBarViewTest, ArrowIsAddedOnceAfterTheDetail) {
    // Called twice on purpose: the second call must not add the arrow again, so its count stays 1
    // and there are three subviews.
    bar->showArrow();
    bar->showArrow();
    host.layout();
    EXPECT_EQ(bar->subviews().count(bar->arrowImageView()), 1);
    EXPECT_EQ(bar->subviews().size(), 3);
    const QRectF arrow = bar->arrowImageView()->frame();
    EXPECT_EQ(arrow.size(), QSizeF(6, 10));
    EXPECT_DOUBLE_EQ(arrow.right(), 320 - 8);
    EXPECT_DOUBLE_EQ(arrow.center().y(), bar->titleLabel()->frame().center().y());
    // The detail moves left so that a 4-point gap separates its right edge from the arrow, which
    // now takes the 8-point right inset.
    EXPECT_DOUBLE_EQ(bar->detailLabel()->frame().right(), arrow.left() - 4);
}

TEST_F(MenuBarViewTest, HidingRemovesDetailAndArrowOnlyWhenBothAreShown) {
    bar->hideArrowAndContentLabel(); // no arrow yet: nothing changes
    EXPECT_EQ(bar->detailLabel()->superview(), bar);

    // Hiding removes both views only once the arrow is shown. Afterwards the title alone sets the
    // height, still plus 16.
    bar->showArrow();
    bar->hideArrowAndContentLabel();
    host.layout();
    EXPECT_EQ(bar->subviews(), QList<ui::View*>{bar->titleLabel()});
    EXPECT_EQ(bar->titleLabel()->frame().left(), 8);
    EXPECT_EQ(bar->frame().height(), bar->titleLabel()->frame().height() + 16);
}

TEST_F(MenuBarViewTest, DetailTapRunsTheBlockWhenSet) {
    ASSERT_TRUE(driver::tap(bar->detailLabel())); // no block: nothing happens
    int taps = 0;
    bar->setDetailLabelTapped([&] { ++taps; });
    ASSERT_TRUE(driver::tap(bar->detailLabel()));
    EXPECT_EQ(taps, 1);
    // A tap on the title must not run the detail block, so the count stays at 1.
    ASSERT_TRUE(driver::tap(bar->titleLabel()));
    EXPECT_EQ(taps, 1);
}

TEST(DeleteLineLabelTest, LineSpansTheWholeWidthAtHalfHeightOnlyWithTheFlag) {
    WidgetHost host;
    ui::Label* plain = host.place(new ui::Label, [&](ui::ConstraintMaker& make) {
        make.left.equalTo(host.root()).offset(10);
        make.top.equalTo(host.root()).offset(10);
        make.size.equalTo(QSizeF(200, 20));
    });
    auto* label = host.place(new DeleteLineLabel, [&](ui::ConstraintMaker& make) {
        make.left.equalTo(host.root()).offset(10);
        make.top.equalTo(host.root()).offset(40);
        make.size.equalTo(QSizeF(200, 20));
    });
    // Both labels get the same text and font, so the grab comparison below depends only on the
    // delete-line flag.
    for (ui::Label* each : {plain, static_cast<ui::Label*>(label)}) {
        each->setText(QStringLiteral("￥99"));
        each->setFont(ui::Font::systemFontOfSize(12));
    }
    EXPECT_FALSE(label->isWithDeleteLine());
    EXPECT_EQ(driver::grab(label), driver::grab(plain));

    label->setIsWithDeleteLine(true);
    // A repaint is requested before grabbing so the image reflects the flag just set.
    label->update();
    const QImage struck = driver::grab(label).convertToFormat(QImage::Format_ARGB32);
    // The label is clear: only the line and the text carry paint.
    const auto inkAt = [&](int x, int y) { return qAlpha(struck.pixel(x, y)) > 0; };
    // The label is 20 high, so half height falls between rows 9 and 10. The line counts if either
    // row carries ink, whichever way it rounds.
    const auto lineAt = [&](int x) { return inkAt(x, 9) || inkAt(x, 10); };
    // x 1 and 198 lie near both ends of the 200-point width, so the line must reach past the text
    // to the edges.
    for (const int x : {1, 100, 150, 198}) {
        EXPECT_TRUE(lineAt(x)) << x;
    }
    // Rows 3 and 16 at x 150 must stay clear: only the line may paint that column.
    EXPECT_FALSE(inkAt(150, 3));
    EXPECT_FALSE(inkAt(150, 16));
    // Reads the colour from whichever of rows 9 and 10 is more opaque, where the line is least
    // blended with transparency.
    const QColor line = QColor::fromRgba(
        struck.pixel(150, qAlpha(struck.pixel(150, 9)) > qAlpha(struck.pixel(150, 10)) ? 9 : 10));
    // Expects a grey-like stroke: red near 170 and red equal to blue.
    EXPECT_NEAR(line.red(), 170, 3);
    EXPECT_EQ(line.red(), line.blue());
}

TEST(ServiceLabelViewTest, WhiteNoteWithHotlineThatReportsItsTextOnTap) {
    WidgetHost host;
    host.root()->setBackgroundColor(ui::Color::orangeColor());
    // Only centre-x and a bottom 20 above the root's bottom are fixed; the view's size comes from
    // its labels.
    auto* view = host.place(new ServiceLabelView, [&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(host.root());
        make.bottom.equalTo(host.root()).offset(-20);
    });
    view->setServicePhoneCall(QStringLiteral("400-820-8820"));
    host.layout();

    for (ui::Label* label : {view->serviceLabel(), view->phoneFixLabel(), view->phoneLabel()}) {
        EXPECT_EQ(label->textColor(), ui::Color::whiteColor());
        EXPECT_DOUBLE_EQ(ui::Font::pointSize(label->font()), 12);
    }
    EXPECT_EQ(view->serviceLabel()->text(), QStringLiteral("遇到问题  联系客服"));
    EXPECT_EQ(view->phoneFixLabel()->text(), QStringLiteral("客服电话："));
    EXPECT_EQ(view->phoneLabel()->text(), QStringLiteral("400-820-8820"));

    const QRectF service = view->serviceLabel()->frame();
    const QRectF fix = view->phoneFixLabel()->frame();
    const QRectF phone = view->phoneLabel()->frame();
    // Expected layout: the service text sits at the top-left. The fixed prefix is 4 below it and
    // flush left, with its bottom on the view's bottom. The number follows the prefix on the same
    // bottom line and ends at the view's right edge.
    EXPECT_EQ(service.topLeft(), QPointF(0, 0));
    EXPECT_DOUBLE_EQ(fix.left(), 0);
    EXPECT_DOUBLE_EQ(fix.top(), service.bottom() + 4);
    EXPECT_DOUBLE_EQ(fix.bottom(), view->frame().height());
    EXPECT_DOUBLE_EQ(phone.left(), fix.right());
    EXPECT_DOUBLE_EQ(phone.bottom(), fix.bottom());
    EXPECT_DOUBLE_EQ(phone.right(), view->frame().width());

    ASSERT_TRUE(driver::tap(view->phoneLabel())); // no block: nothing happens
    QStringList tapped;
    // The block receives the phone label's text. The later tap on the prefix label must not call
    // it, so the list holds exactly one entry.
    view->setPhoneCallTapped([&](const QString& phoneText) { tapped.append(phoneText); });
    ASSERT_TRUE(driver::tap(view->phoneLabel()));
    ASSERT_TRUE(driver::tap(view->phoneFixLabel()));
    EXPECT_EQ(tapped, QStringList{QStringLiteral("400-820-8820")});
}

} // namespace

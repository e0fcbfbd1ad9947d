/*
 * Drives list-screen controls with simulated clicks and checks their values, events and layout: a
 * switch, a segmented control and a page control, a quantity stepper, image carousels fed by small
 * data-source classes, a grouped table under a carousel, and an action sheet. Most clicks go
 * through tap, which sends the click to the child under a point, as window routing would. The
 * first carousel test makes animations finish at once and turns that off again at its end. The two
 * screenshot tests write PNG files only when an environment variable names a folder; otherwise
 * they only check pixels.
 */
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/animation.h"
#include "platform/ui/lists/action_sheet.h"
#include "platform/ui/lists/image_carousel.h"
#include "platform/ui/lists/page_control.h"
#include "platform/ui/lists/quantity_stepper.h"
#include "platform/ui/lists/scroll_view.h"
#include "platform/ui/lists/segmented_control.h"
#include "platform/ui/lists/switch.h"
#include "platform/ui/lists/table_view.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Clicks the widget that a click at `point` reaches, as the window would route it.
void tap(QWidget* widget, QPoint point) {
    // childAt gives the visible child under the point, or null when no child is there; in that
    // case the widget itself takes the click.
    QWidget* target = widget->childAt(point);
    if (!target) {
        target = widget;
    }
    // mouseClick takes a position in the clicked widget's own coordinates, so the point is mapped
    // from the outer widget into the target's.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, point));
}

} // namespace

TEST(SmallControls, TapsChangeValueAndSendValueChangedOnlyForTaps) {
    int changes = 0;
    Switch toggle;
    toggle.addActionForControlEvents([&] { ++changes; }, ControlEventValueChanged);
    toggle.setOn(true); // from code: no event
    // The tap flips the switch back off, so the single ValueChanged counted here comes from the
    // tap and not from setOn.
    tap(&toggle, {10, 10});
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(changes, 1);

    SegmentedControl segments({QStringLiteral("正在进行"), QStringLiteral("即将开始")});
    // Two 90-point segments fill the 180-point frame, so x 135 falls in the second segment, which
    // spans 90 to 180.
    segments.setWidthForSegmentAtIndex(90, 0);
    segments.setWidthForSegmentAtIndex(90, 1);
    segments.setFrame({0, 0, 180, 29});
    segments.setSelectedSegmentIndex(0);
    segments.addActionForControlEvents([&] { ++changes; }, ControlEventValueChanged);
    tap(&segments, {135, 15});
    tap(&segments, {135, 15}); // already selected
    EXPECT_EQ(segments.selectedSegmentIndex(), 1);
    // The count is 2, not 3: tapping the segment that is already selected sends no ValueChanged.
    EXPECT_EQ(changes, 2);
    // The intrinsic width is the sum of the fixed segment widths, 90 + 90 = 180, and the height is
    // the style constant.
    EXPECT_EQ(segments.intrinsicContentSize(), QSizeF(180, ListsStyle::kSegmentHeight));

    PageControl pages({0, 0, 100, 37});
    pages.setNumberOfPages(4);
    // Page 9 is out of range for 4 pages and is clamped to the last index, 3.
    pages.setCurrentPage(9);
    EXPECT_EQ(pages.currentPage(), 3);
    pages.addActionForControlEvents([&] { ++changes; }, ControlEventValueChanged);
    // A tap near the left end of the control is expected to step back one page, from 3 to 2, and
    // to send one event.
    tap(&pages, {10, 18});
    EXPECT_EQ(pages.currentPage(), 2);
    EXPECT_EQ(changes, 3);
}

TEST(QuantityStepper, StepsWithinItsBoundsAndWritesTheCount) {
    QuantityStepper stepper;
    stepper.setMaximum(2);
    stepper.setup();
    // The label already reads 0 once setup has run, before any tap.
    EXPECT_EQ(stepper.countLabel()->text(), "0");
    const struct {
        Button* button;
        const char* count;
    } taps[] = {
        {stepper.decrementButton(), "0"}, // at the lower bound: nothing
        {stepper.incrementButton(), "1"}, {stepper.incrementButton(), "2"},
        {stepper.incrementButton(), "2"}, // at the upper bound: nothing
        {stepper.decrementButton(), "1"},
    };
    for (const auto& t : taps) {
        // Each tap lands 5 points into the button. The rows of the table check that a tap past
        // either bound leaves the text unchanged.
        tap(t.button, {5, 5});
        EXPECT_EQ(stepper.countLabel()->text(), t.count);
    }
    // The five taps do nothing, then +1, +1, nothing, -1, which ends at 1.
    EXPECT_EQ(stepper.value(), 1);
}

namespace {

// Serves three solid-colour pixmaps and records each index the carousel reports as tapped. Tests
// read back pixel colours to tell which page a view shows.
class ColourPages : public ImageCarouselDataSource, public ImageCarouselDelegate {
public:
    int numberOfItemsInCarousel(ImageCarousel* /*carousel*/) override { return int(colours.size()); }
    void carouselSetUpImageViewAtIndex(ImageCarousel* /*carousel*/, ImageView* imageView,
                                       int index) override {
        // A small pixmap is enough, because only pixel (0, 0) is read back.
        QPixmap pixmap(32, 16);
        pixmap.fill(colours[index]);
        imageView->setImage(pixmap);
    }
    void carouselDidSelectItemAtIndex(ImageCarousel* /*carousel*/, int index) override {
        tapped.append(index);
    }

    QList<QColor> colours{QColor(230, 120, 40), QColor(60, 140, 220), QColor(90, 180, 90)};
    QList<int> tapped;
};

} // namespace

TEST(ImageCarousel, ShowsAPicturePerIndexTurnsAndTellsTaps) {
    // With animations finishing at once, scrolling and automatic turning settle without any wait
    // for motion. The flag is global, so the test turns it off again at its end.
    setAnimationsFinishImmediately(true);
    ColourPages pages;
    ImageCarousel carousel({0, 0, 320, 120});
    carousel.setDataSource(&pages);
    carousel.setDelegate(&pages);
    carousel.reloadData();
    carousel.show();
    ASSERT_EQ(carousel.numberOfItems(), 3);
    for (int i = 0; i < 3; ++i) {
        // Pages sit side by side, each 320 wide, so page i's view starts at x = i * 320; page 2
        // starts at 640.
        carousel.scrollToIndexAnimated(i, false);
        ASSERT_NE(carousel.imageViewAtIndex(i), nullptr);
        EXPECT_EQ(carousel.imageViewAtIndex(i)->image().toImage().pixelColor(0, 0), pages.colours[i]);
        EXPECT_EQ(carousel.imageViewAtIndex(i)->frame(), QRectF(i * 320, 0, 320, 120));
    }
    carousel.scrollToIndexAnimated(0, false);

    const struct {
        CarouselPageIndicatorPosition position;
        double right;
    } placements[] = {
        {CarouselPageIndicatorPosition::BottomRight, 310},
        {CarouselPageIndicatorPosition::BottomCenter, 160 + PageControl::sizeForNumberOfPages(3).width() / 2},
    };
    // BottomRight puts the dots' right edge 10 points in from the 320-point width, at 310.
    // BottomCenter centres them on 160, so their right edge is 160 plus half the width needed for
    // three pages. In both cases the bottom edge is the carousel's bottom, 120.
    for (const auto& placement : placements) {
        carousel.setPageIndicatorPosition(placement.position);
        EXPECT_EQ(carousel.pageControl()->frame().right(), placement.right);
        EXPECT_EQ(carousel.pageControl()->frame().bottom(), 120);
    }

    carousel.scrollToIndexAnimated(2, false);
    EXPECT_EQ(carousel.pageControl()->currentPage(), 2);
    // Page 2 fills the carousel, so a tap at (100, 60) reaches its image view and the delegate
    // hears index 2.
    tap(&carousel, {100, 60});
    EXPECT_EQ(pages.tapped, QList<int>({2}));

    // Automatic turning wraps past the last page to the first.
    carousel.setAutoScrollInterval(0.02);
    // The carousel starts on the last of three pages, so with a 0.02-second interval the first
    // turn must reach 0 and the next 1. This shows that turning continues after the wrap.
    EXPECT_TRUE(QTest::qWaitFor([&] { return carousel.currentIndex() == 0; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return carousel.currentIndex() == 1; }));
    setAnimationsFinishImmediately(false);
}

namespace {

// As many pictures as asked, each asked for by index.
class ManyPages : public ImageCarouselDataSource {
public:
    // asked records every index the carousel sets up, and the tag lets the test match a view to
    // the index it was set up for.
    int numberOfItemsInCarousel(ImageCarousel* /*carousel*/) override { return count; }
    void carouselSetUpImageViewAtIndex(ImageCarousel* /*carousel*/, ImageView* imageView,
                                       int index) override {
        asked.append(index);
        imageView->setTag(index);
    }
    int count = 0;
    QList<int> asked;
};

} // namespace

// Only the page shown and its neighbours have image views, and only they are asked for.
TEST(ImageCarousel, TenThousandPicturesMakeViewsOnlyNearThePageShown) {
    ManyPages pages;
    pages.count = 10000;
    ImageCarousel carousel({0, 0, 320, 120});
    carousel.setDataSource(&pages);
    carousel.reloadData();
    EXPECT_EQ(carousel.numberOfItems(), 10000);
    for (const int index : {0, 1, 5000, 9999}) {
        SCOPED_TRACE(index);
        pages.asked.clear();
        // asked is cleared before each jump, so the limits below count only the views set up for
        // that jump.
        carousel.scrollToIndexAnimated(index, false);
        ASSERT_NE(carousel.imageViewAtIndex(index), nullptr);
        EXPECT_EQ(carousel.imageViewAtIndex(index)->tag(), index);
        EXPECT_EQ(carousel.imageViewAtIndex(index)->frame(), QRectF(index * 320, 0, 320, 120));
        // At most three views: the page shown and one neighbour on each side. At index 0 and at
        // 9999 one side has no neighbour.
        EXPECT_LE(carousel.findChildren<ImageView*>().size(), 3);
        EXPECT_LE(pages.asked.size(), 3);
    }
    // After the last jump, to 9999, page 0 is far from the shown page and has no view.
    EXPECT_EQ(carousel.imageViewAtIndex(0), nullptr);
    // The dots stay within the carousel however many pages there are.
    EXPECT_LE(carousel.pageControl()->frame().width(), 320);
    EXPECT_EQ(carousel.pageControl()->currentPage(), 9999);
}

namespace {

// Two sections of 3 and 4 rows. Each row reuses a Value1 cell if the table hands one back and
// otherwise makes one. Odd rows get detail text, and row 1 gets a checkmark while the other rows
// get a disclosure indicator.
class Settings : public TableViewDataSource {
public:
    int numberOfSectionsInTableView(TableView* /*table*/) override { return 2; }
    int tableViewNumberOfRowsInSection(TableView* /*table*/, int section) override {
        return section == 0 ? 3 : 4;
    }
    QString tableViewTitleForHeaderInSection(TableView* /*table*/, int section) override {
        return section == 0 ? QStringLiteral("热门城市") : QStringLiteral("全部城市");
    }
    TableViewCell* tableViewCellForRowAtIndexPath(TableView* table, const IndexPath& path) override {
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier("Row");
        if (!cell) {
            cell = new TableViewCell(TableViewCellStyle::Value1, "Row");
        }
        cell->textLabel()->setText(QStringLiteral("城市 %1-%2").arg(path.section).arg(path.row));
        cell->detailTextLabel()->setText(path.row % 2 ? QStringLiteral("江苏") : QString());
        cell->setAccessoryType(path.row == 1 ? TableViewCellAccessoryType::Checkmark
                                             : TableViewCellAccessoryType::DisclosureIndicator);
        return cell;
    }
};

} // namespace

// A look at a carousel over a grouped table; saved as PNG when QUELLARY_SCREENSHOTS names a folder.
TEST(ListsScreenshot, CarouselOverAGroupedTable) {
    View screen({0, 0, 320, 568});
    screen.setBackgroundColor(Qt::white);
    ColourPages pages;
    auto* carousel = new ImageCarousel({0, 0, 320, 150});
    carousel->setDataSource(&pages);
    carousel->setPageIndicatorPosition(CarouselPageIndicatorPosition::BottomRight);
    carousel->reloadData();
    screen.addSubview(carousel);
    Settings settings;
    auto* table = new TableView(TableViewStyle::Grouped, {0, 150, 320, 418});
    table->setDataSource(&settings);
    screen.addSubview(table);
    table->reloadData();
    table->selectRowAtIndexPathAnimatedScrollPosition({0, 2}, false, TableViewScrollPosition::None);
    screen.layoutIfNeeded();
    const QImage shot = screen.grab().toImage();
    // Pixel (20, 20) lies inside the 150-point-tall carousel, so it shows page 0's colour.
    EXPECT_EQ(shot.pixelColor(20, 20), pages.colours[0]);
    // Two points below the table's top, at x 5, the grouped background shows. Comparing name()
    // compares only the #rrggbb form, so alpha is ignored.
    EXPECT_EQ(shot.pixelColor(5, 150 + 2).name(), ListsStyle::groupedBackgroundColor().name());
    if (const QString folder = qEnvironmentVariable("QUELLARY_SCREENSHOTS"); !folder.isEmpty()) {
        shot.save(QDir(folder).filePath("lists_carousel_table.png"));
    }
}

TEST(ActionSheet, NumbersItsButtonsAndTellsTheTappedOne) {
    class Choice : public ActionSheetDelegate {
    public:
        void actionSheetClickedButtonAtIndex(ActionSheet* /*sheet*/, int index) override {
            chosen.append(index);
        }
        QList<int> chosen;
    } choice;
    View screen({0, 0, 320, 568});
    auto* sheet = new ActionSheet(QStringLiteral("更换头像"), &choice, QStringLiteral("取消"),
                                  QStringLiteral("删除"), {QStringLiteral("拍照")});
    // The checks give the button order: the destructive button is 0, the other title passed in is
    // 1, the added title is 2, and cancel is last at 3. This means adding a button places it
    // before cancel.
    EXPECT_EQ(sheet->addButtonWithTitle(QStringLiteral("从相册选择")), 2);
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    EXPECT_EQ(sheet->buttonTitleAtIndex(3), QStringLiteral("取消"));

    sheet->showInView(&screen);
    // Once shown, the sheet covers the whole screen view.
    EXPECT_EQ(sheet->frame(), screen.bounds());
    if (const QString folder = qEnvironmentVariable("QUELLARY_SCREENSHOTS"); !folder.isEmpty()) {
        screen.grab().save(QDir(folder).filePath("lists_action_sheet.png"));
    }
    // The QPointer becomes null when the sheet is deleted. This lets the test wait for the sheet
    // to go away after the tap without keeping a dangling pointer.
    const QPointer<ActionSheet> shown(sheet);
    screen.show();
    QTest::mouseClick(sheet->buttonAtIndex(2), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(choice.chosen, QList<int>({2}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }));
}

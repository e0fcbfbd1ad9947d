/*
 * Checks that a scroll view takes its content size from Auto Layout when one content view is
 * constrained to all four of its edges and holds a chain of fixed-height blocks. `PageFixture`
 * sizes a root view to the main screen and adds the scroll view. It builds the `ScrollingPage`
 * inside it, pins the scroll view to the root, and solves once, so each test reads finished
 * frames. The other tests cover three more setups: content placed by frame with a hand-set content
 * size, content pinned across but with no height, and a page placed under a navigation bar's top
 * layout guide. The test fixture turns on instant animation endings for each test and turns them
 * off afterwards, so offsets are read right after each call.
 */
#include "platform/ui/core/animation.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/window.h"
#include "platform/ui/lists/scroll_view.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

// Scrolling pages built as the app builds them: a scroll view with one content view pinned to its
// edges, carrying a stack of blocks whose heights set how far the page scrolls.
namespace ui {
namespace {

constexpr double kBlockHeight = 300;
constexpr double kGap = 1;
constexpr int kBlockCount = 3;
// Three blocks of 300 with two 1-point gaps between them: 3 * 300 + 2 * 1 = 902.
constexpr double kStackHeight = kBlockCount * kBlockHeight + (kBlockCount - 1) * kGap;

// How the content view gets its width: from the scroll view, or as the main screen's width.
enum class ContentWidth { ScrollView, MainScreen };

// A content view on all four edges of `scrollView`, holding kBlockCount stacked blocks.
struct ScrollingPage {
    // The blocks form one vertical chain from the content view's top to its bottom, so the solved
    // content height equals kStackHeight. The tests expect the scroll view to report that height
    // as its content size. Only the width constraint differs between the two width sources, and
    // both give 320 on this screen.
    ScrollingPage(ScrollView* scrollView, ContentWidth widthSource)
        : scrollView(scrollView) {
        contentView = new View();
        scrollView->addSubview(contentView);
        makeConstraints(contentView, [&](auto& make) {
            make.edges.equalTo(scrollView);
            if (widthSource == ContentWidth::ScrollView) {
                make.width.equalTo(scrollView);
            } else {
                make.width.equalTo(Screen::mainScreen().bounds().width());
            }
        });
        for (int index = 0; index < kBlockCount; ++index) {
            auto* block = new View();
            contentView->addSubview(block);
            makeConstraints(block, [&](auto& make) {
                make.leading.equalTo(contentView);
                make.trailing.equalTo(contentView);
                // Each block's height constraint is kept, in block order, so a test can change one
                // block's constant later.
                heights.push_back(make.height.equalTo(kBlockHeight).constraint());
                if (index == 0) {
                    make.top.equalTo(contentView);
                } else {
                    // `blocks.back()` is still the previous block here because the new block is
                    // pushed only after this lambda runs; pushing it earlier would tie the block
                    // to itself.
                    make.top.equalTo(blocks.back()->bottom()).offset(kGap);
                }
                // This is a separate `if`, not an else-branch, so with a count of one the single
                // block would take both the top and the bottom pin.
                if (index == kBlockCount - 1) {
                    make.bottom.equalTo(contentView);
                }
            });
            blocks.push_back(block);
        }
    }

    // Where a block shows, in the window's coordinates.
    [[nodiscard]] QPoint shownAt(int index) const {
        // Mapping the block's origin into its window includes the scroll offset. For example,
        // block 1 sits at 301 in the content, so at offset 250 it shows at 51.
        return blocks[index]->mapTo(blocks[index]->window(), QPoint());
    }

    // The scroll view is held by plain pointer and is not deleted by this struct.
    ScrollView* scrollView;
    View* contentView = nullptr;
    std::vector<View*> blocks;
    Constraints heights;
};

// A page of the main screen's size whose scroll view fills it.
struct PageFixture {
    // The page is built before the scroll view is pinned to the root, and the single
    // `layoutIfNeeded` at the end solves everything together, so frames and content size are
    // readable when the constructor returns.
    explicit PageFixture(ContentWidth widthSource)
        : root(Screen::mainScreen().bounds())
        , scrollView(new ScrollView()) {
        root.addSubview(scrollView);
        page = std::make_unique<ScrollingPage>(scrollView, widthSource);
        makeConstraints(scrollView, [&](auto& make) { make.edges.equalTo(&root); });
        root.layoutIfNeeded();
    }

    View root;
    ScrollView* scrollView;
    std::unique_ptr<ScrollingPage> page;
};

struct ScrollContentLayoutTest : ::testing::Test {
    // The animation setting is turned on and then turned back off in TearDown, so tests outside
    // this fixture keep real animation timing.
    void SetUp() override { setAnimationsFinishImmediately(true); }
    void TearDown() override { setAnimationsFinishImmediately(false); }
};

TEST_F(ScrollContentLayoutTest, ContentPinnedToTheEdgesSetsTheContentSizeAndScrolls) {
    // The same expectations hold for both width sources because each one solves to the 320-point
    // screen width.
    for (const ContentWidth widthSource : {ContentWidth::ScrollView, ContentWidth::MainScreen}) {
        PageFixture fixture(widthSource);
        ScrollView* scrollView = fixture.scrollView;
        ScrollingPage& page = *fixture.page;

        EXPECT_EQ(scrollView->frame(), QRectF(0, 0, 320, 568));
        // Content size is the content view's solved size: 320 by 902.
        EXPECT_EQ(scrollView->contentSize(), QSizeF(320, kStackHeight));
        EXPECT_EQ(page.contentView->frame(), QRectF(0, 0, 320, kStackHeight));
        // Block 2 starts after two blocks and two gaps: 2 * (300 + 1) = 602.
        EXPECT_EQ(page.blocks[2]->frame(), QRectF(0, 2 * (kBlockHeight + kGap), 320, kBlockHeight));
        EXPECT_TRUE(scrollView->canScrollVertically());
        // Max offset = content height minus frame height = 902 - 568 = 334.
        EXPECT_EQ(scrollView->maximumContentOffset(), QPointF(0, kStackHeight - 568));

        scrollView->setContentOffset({0, 250});
        EXPECT_EQ(page.shownAt(1), QPoint(0, int(kBlockHeight + kGap - 250)));
        EXPECT_EQ(page.contentView->frame(), QRectF(0, 0, 320, kStackHeight)) << "frames stay in the content";

        // The offset is reset to zero first. The finger then moves from y 400 to 300, which pulls
        // the content up 100 points, so the offset is at least 100. It can be more if the release
        // keeps the content moving.
        scrollView->setContentOffset({});
        scrollView->beginDragging({160, 400});
        scrollView->dragTo({160, 300});
        scrollView->endDragging();
        EXPECT_GE(scrollView->contentOffset().y(), 100);
        // Block 0 sits at the content's top, so on screen it is exactly the negated offset.
        EXPECT_EQ(page.shownAt(0).y(), -int(scrollView->contentOffset().y()));
    }
}

TEST_F(ScrollContentLayoutTest, ContentSizeFollowsABlockHeightChange) {
    PageFixture fixture(ContentWidth::ScrollView);
    // The spy is made after the fixture's first solve, so the one signal the test expects comes
    // from the height change.
    QSignalSpy changes(fixture.scrollView, &ScrollView::contentSizeChanged);

    // Block 1 grows from 300 to 500. That adds 200 to the stack (902 to 1102) and moves block 2
    // down to 300 + 1 + 500 + 1 = 802.
    fixture.page->heights[1]->setConstant(500);
    fixture.root.layoutIfNeeded();
    EXPECT_EQ(fixture.scrollView->contentSize(), QSizeF(320, kStackHeight + 200));
    EXPECT_EQ(fixture.page->blocks[2]->frame().y(), kBlockHeight + kGap + 500 + kGap);

    fixture.root.setNeedsLayout();
    fixture.root.layoutIfNeeded();
    EXPECT_EQ(changes.count(), 1) << "a solve that leaves the size alone does not announce it again";
}

// Without constraints reaching the content's right or bottom edges, a solve does not replace the
// hand-set size of 320 by 2000.
TEST_F(ScrollContentLayoutTest, HandSetContentSizeStaysWithoutConstraintsOnTheContentEdges) {
    View root(Screen::mainScreen().bounds());
    auto* scrollView = new ScrollView();
    root.addSubview(scrollView);
    makeConstraints(scrollView, [&](auto& make) { make.edges.equalTo(&root); });
    auto* framed = new View(QRectF(0, 0, 320, 2000));
    scrollView->addSubview(framed);
    // Only the content's origin is pinned: the far edges stay free.
    auto* badge = new View();
    scrollView->addSubview(badge);
    makeConstraints(badge, [&](auto& make) {
        make.top.equalTo(scrollView).offset(10);
        make.leading.equalTo(scrollView).offset(20);
        make.size.equalTo(QSizeF(40, 40));
    });
    scrollView->setContentSize({320, 2000});
    root.layoutIfNeeded();

    EXPECT_EQ(scrollView->frame(), QRectF(0, 0, 320, 568));
    EXPECT_EQ(scrollView->contentSize(), QSizeF(320, 2000));
    EXPECT_EQ(badge->frame(), QRectF(20, 10, 40, 40));

    // At offset 100, the badge placed at (20, 10) in the content shows at (20, -90) in the root,
    // and the framed view shows at (0, -100).
    scrollView->setContentOffset({0, 100});
    EXPECT_EQ(badge->mapTo(&root, QPoint()), QPoint(20, -90));
    EXPECT_EQ(framed->mapTo(&root, QPoint()), QPoint(0, -100));
}

TEST_F(ScrollContentLayoutTest, ContentPinnedAcrossButNotSizedFillsTheFrameWidth) {
    View root(Screen::mainScreen().bounds());
    auto* scrollView = new ScrollView();
    root.addSubview(scrollView);
    // An inset of 10 on every side gives the scroll view a 300 by 548 frame.
    makeConstraints(scrollView, [&](auto& make) { make.edges.equalTo(&root).inset(10); });
    auto* header = new View();
    scrollView->addSubview(header);
    makeConstraints(header, [&](auto& make) {
        make.top.equalTo(scrollView);
        make.leading.equalTo(scrollView);
        make.trailing.equalTo(scrollView);
        make.height.equalTo(44);
    });
    scrollView->setContentSize({300, 800});
    root.layoutIfNeeded();

    // The header is pinned to both side edges but given no width, and it is expected to solve to
    // the frame width of 300.
    EXPECT_EQ(header->frame(), QRectF(0, 0, 300, 44));
    EXPECT_EQ(scrollView->contentSize(), QSizeF(300, 800)) << "the height nothing pins stays as set";
}

TEST_F(ScrollContentLayoutTest, PageUnderTheTopLayoutGuideOfANavigationScreen) {
    // The screen makes its views in loadView but leaves the scroll view's own constraints to
    // updateViewConstraints, which relate its top to the top layout guide.
    class ScrollingScreen : public ViewController {
    public:
        ScrollView* scrollView = nullptr;
        std::unique_ptr<ScrollingPage> page;
        bool didSetupConstraints = false;

        void loadView() override {
            setView(new View(Screen::mainScreen().bounds()));
            scrollView = new ScrollView();
            view()->addSubview(scrollView);
            page = std::make_unique<ScrollingPage>(scrollView, ContentWidth::MainScreen);
            // This requests the constraint-update pass in which updateViewConstraints adds the
            // scroll view's constraints.
            view()->setNeedsUpdateConstraints();
        }
        void updateViewConstraints() override {
            // The flag lets the scroll view's constraints be added on the first pass only. Later
            // passes skip to the base call, which each pass must still reach.
            if (!didSetupConstraints) {
                makeConstraints(scrollView, [&](auto& make) {
                    make.top.equalTo(topLayoutGuide()->bottom());
                    make.leading.equalTo(view());
                    make.trailing.equalTo(view());
                    make.bottom.equalTo(view());
                });
                didSetupConstraints = true;
            }
            ViewController::updateViewConstraints();
        }
    };
    const auto screen = ViewController::create<ScrollingScreen>();
    Window window;
    window.setRootViewController(ViewController::create<NavigationController>(screen));
    window.makeKeyAndVisible();
    window.layoutIfNeeded();

    ScrollView* scrollView = screen->scrollView;
    // The test expects the top layout guide to end at y 64, which leaves 568 - 64 = 504 points for
    // the scroll view.
    EXPECT_EQ(scrollView->frame(), QRectF(0, 64, 320, 504));
    EXPECT_EQ(scrollView->contentSize(), QSizeF(320, kStackHeight));
    EXPECT_EQ(screen->page->contentView->frame(), QRectF(0, 0, 320, kStackHeight));
    // With a null target view, block 0's origin is expected at y 64, the scroll view's top,
    // because the offset is still zero.
    EXPECT_EQ(screen->page->blocks[0]->convertPointToView({}, nullptr), QPointF(0, 64));

    // At the largest offset, 902 - 504 = 398, the bottom of block 2 (its local y 300) lands on the
    // screen's bottom edge at 568.
    scrollView->setContentOffset(scrollView->maximumContentOffset());
    EXPECT_EQ(scrollView->contentOffset(), QPointF(0, kStackHeight - 504));
    EXPECT_EQ(screen->page->blocks[2]->convertPointToView({0, kBlockHeight}, nullptr), QPointF(0, 568))
        << "the last block ends at the bottom of the screen";
}

} // namespace
} // namespace ui

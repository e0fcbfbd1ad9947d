#include "platform/ui/lists/collection_view.h"
#include "tests/ui/lists/visibility_changes.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace ui;

namespace {

class Photos : public CollectionViewDataSource, public CollectionViewDelegateFlowLayout {
public:
    explicit Photos(int count)
        : count(count) {}
    int collectionViewNumberOfItemsInSection(CollectionView* /*view*/, int /*section*/) override {
        return count;
    }
    CollectionViewCell* collectionViewCellForItemAtIndexPath(CollectionView* view,
                                                             const IndexPath& path) override {
        return view->dequeueReusableCellWithReuseIdentifierForIndexPath("Cell", path);
    }
    void collectionViewDidSelectItemAtIndexPath(CollectionView* /*view*/, const IndexPath& path) override {
        selected.append(path.item());
    }
    int count;
    QList<int> selected;
};

// A strip of forty 50-point photos, 14 points apart, five of them in view.
struct PhotoStrip : ::testing::Test {
    static CollectionViewFlowLayout stripLayout() {
        CollectionViewFlowLayout layout;
        layout.setScrollDirection(ScrollDirection::Horizontal);
        layout.setItemSize({50, 50});
        layout.setMinimumLineSpacing(14);
        return layout;
    }
    void SetUp() override {
        view.setDataSource(&photos);
        view.setDelegate(&photos);
        view.reloadData();
        view.show();
    }

    Photos photos{40};
    CollectionView view{{0, 0, 320, 58}, stripLayout()};
};

} // namespace

TEST(CollectionView, FlowLayoutPlacesItemsInLinesAlongTheScrollDirection) {
    const struct {
        const char* name;
        ScrollDirection direction;
        QSizeF bounds;
        QSizeF item;
        EdgeInsets insets;
        double lineSpacing;
        double interitemSpacing;
        int items;
        QRectF fourth;
        QSizeF content;
    } cases[] = {
        // The review photo strip: one row of 50-point squares.
        {"horizontal strip",
         ScrollDirection::Horizontal,
         {320, 58},
         {50, 50},
         {4, 16, 4, 16},
         14,
         10,
         20,
         {16 + 3 * 64, 4, 50, 50},
         {16 + 20 * 50 + 19 * 14 + 16, 58}},
        // Three to a row, the fourth starts the second row.
        {"vertical grid",
         ScrollDirection::Vertical,
         {320, 200},
         {90, 90},
         {10, 10, 10, 10},
         5,
         10,
         7,
         {10, 105, 90, 90},
         {320, 10 + 3 * 90 + 2 * 5 + 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CollectionViewFlowLayout layout;
        layout.setScrollDirection(c.direction);
        layout.setItemSize(c.item);
        layout.setSectionInset(c.insets);
        layout.setMinimumLineSpacing(c.lineSpacing);
        layout.setMinimumInteritemSpacing(c.interitemSpacing);
        CollectionView view(QRectF(QPointF(), c.bounds), layout);
        Photos photos(c.items);
        view.setDataSource(&photos);
        view.setDelegate(&photos);
        view.reloadData();
        EXPECT_EQ(view.frameForItemAtIndexPath({0, 3}), c.fourth);
        EXPECT_EQ(view.contentSize(), c.content);
        // Only the items in view have cells.
        for (CollectionViewCell* cell : view.visibleCells()) {
            EXPECT_TRUE(cell->frame().intersects(view.bounds()));
        }
        EXPECT_LT(view.visibleCells().size(), c.items);
    }
}

TEST_F(PhotoStrip, ScrollingReusesCellsAndATapSelects) {
    QSet<CollectionViewCell*> made;
    for (double x = 0; x <= view.maximumContentOffset().x(); x += 100) {
        view.setContentOffset({x, 0});
        for (CollectionViewCell* cell : view.visibleCells()) {
            made.insert(cell);
        }
    }
    EXPECT_LE(made.size(), 7);

    CollectionViewCell* cell = view.visibleCells().first();
    const int item = view.indexPathForCell(cell)->item();
    QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(25, 25));
    EXPECT_EQ(photos.selected, QList<int>({item}));
}

// Hiding a widget and showing it again costs more than drawing its item: a cell that leaves the strip
// and comes back for another item within one scroll stays shown; cells nobody took wait hidden.
TEST_F(PhotoStrip, ScrollingReusesCellsWithoutHidingThemAndLeavesTheUnusedOnesHidden) {
    const VisibilityChanges<CollectionViewCell> changes;

    // Items 0-4 go, items 5-9 come: the same five cells serve.
    view.setContentOffset({320, 0});
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(view.visibleCells().size(), 5);
    // Six items in view, then five again: the one left over is hidden.
    view.setContentOffset({352, 0});
    view.setContentOffset({384, 0});
    EXPECT_EQ(view.visibleCells().size(), 5);
    EXPECT_EQ(shownCells<CollectionViewCell>(view), 5);
}

#pragma once

#include "platform/ui/lists/index_path.h"

#include <QRectF>
#include <optional>
#include <vector>

namespace ui {

// Where the parts of a table lie along its height: the table header, then per section its header,
// rows and footer, then the table footer. Row heights may start as estimates and be replaced as rows
// are measured; positions are prefix sums over a Fenwick tree, so a change and a lookup cost
// O(log rows) even with many thousands of rows.
class TableGeometry {
public:
    struct Section {
        int rows = 0;
        double headerHeight = 0;
        double footerHeight = 0;
    };

    // Every row starts at `estimatedRowHeight` and unmeasured.
    void reset(std::vector<Section> sections, double estimatedRowHeight);
    void setTableHeaderHeight(double height) { _tableHeaderHeight = height; }
    void setTableFooterHeight(double height) { _tableFooterHeight = height; }

    [[nodiscard]] int numberOfSections() const { return int(_sections.size()); }
    [[nodiscard]] int numberOfRowsInSection(int section) const;
    [[nodiscard]] bool contains(const IndexPath& path) const;

    [[nodiscard]] bool isMeasured(const IndexPath& path) const;
    void setRowHeight(const IndexPath& path, double height);
    [[nodiscard]] double rowHeight(const IndexPath& path) const;

    [[nodiscard]] double tableHeaderHeight() const { return _tableHeaderHeight; }
    [[nodiscard]] double contentHeight() const;
    [[nodiscard]] double sectionTop(int section) const;
    [[nodiscard]] double rowTop(const IndexPath& path) const;
    [[nodiscard]] double headerTop(int section) const { return sectionTop(section); }
    [[nodiscard]] double headerHeight(int section) const { return _sections[size_t(section)].headerHeight; }
    [[nodiscard]] double footerTop(int section) const;
    [[nodiscard]] double footerHeight(int section) const { return _sections[size_t(section)].footerHeight; }
    [[nodiscard]] double sectionHeight(int section) const;

    // The first section whose band reaches below `y`, or numberOfSections() when none does.
    [[nodiscard]] int sectionReachingBelow(double y) const;
    // The first row whose band reaches below `y` (rows of zero height are skipped), or none.
    [[nodiscard]] std::optional<IndexPath> rowAtOrAfter(double y) const;
    // The row after `path` in table order, or none.
    [[nodiscard]] std::optional<IndexPath> rowAfter(const IndexPath& path) const;
    // The row whose band holds `y`, or none when `y` falls on a header, footer or outside.
    [[nodiscard]] std::optional<IndexPath> rowAt(double y) const;

private:
    [[nodiscard]] int globalIndex(const IndexPath& path) const;
    // The section and row of the row at that index in table order.
    [[nodiscard]] IndexPath pathOfRow(int global) const;
    [[nodiscard]] double prefix(int count) const;      // the heights of the first `count` rows
    [[nodiscard]] int rowsWithin(double height) const; // how many first rows fit in `height`
    void add(int index, double delta);

    std::vector<Section> _sections;
    std::vector<int> _firstRow;         // global index of each section's first row
    std::vector<double> _headersBefore; // section headers up to and including this one, footers before it
    std::vector<double> _tree;          // Fenwick tree of row heights, 1-based
    std::vector<double> _heights;
    std::vector<bool> _measured;
    double _tableHeaderHeight = 0;
    double _tableFooterHeight = 0;
};

} // namespace ui

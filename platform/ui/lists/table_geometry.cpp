/*
 * Lays a table's parts out along its height: the table header, each section's header, rows and
 * footer, then the table footer. Row heights live in `_heights` and, summed, in a 1-based Fenwick
 * tree, so prefix(n) is the total height of the first n rows in table order. Positions are built
 * from these sums plus `_headersBefore`, the running total of header and footer bands. A reset
 * must come first; the lookups index these arrays directly and do not check the paths they are
 * given.
 */
#include "platform/ui/lists/table_geometry.h"

#include <algorithm>

namespace ui {

void TableGeometry::reset(std::vector<Section> sections, double estimatedRowHeight) {
    _sections = std::move(sections);
    // Sections with a negative row count are counted as having none.
    _firstRow.assign(_sections.size(), 0);
    _headersBefore.assign(_sections.size(), 0);
    int rows = 0;
    double bands = 0;
    for (size_t s = 0; s < _sections.size(); ++s) {
        _firstRow[s] = rows;
        bands += _sections[s].headerHeight;
        // Taken after adding this section's header and before its footer, so a row's top needs no
        // further header.
        _headersBefore[s] = bands;
        bands += _sections[s].footerHeight;
        rows += std::max(0, _sections[s].rows);
    }
    _heights.assign(size_t(rows), estimatedRowHeight);
    _measured.assign(size_t(rows), false);
    // Builds the tree in linear time: each node passes its sum to its parent.
    _tree.assign(size_t(rows) + 1, 0);
    // For 3 rows of 10: node 1 gets 10 and passes it to node 2, which ends at 20; node 3 gets 10
    // and its parent 4 is past the end. prefix(3) then reads nodes 3 and 2, giving 30.
    for (int i = 1; i <= rows; ++i) {
        _tree[size_t(i)] += estimatedRowHeight;
        const int parent = i + (i & -i);
        if (parent <= rows) {
            _tree[size_t(parent)] += _tree[size_t(i)];
        }
    }
}

int TableGeometry::numberOfRowsInSection(int section) const {
    return section >= 0 && section < numberOfSections() ? std::max(0, _sections[size_t(section)].rows) : 0;
}

bool TableGeometry::contains(const IndexPath& path) const {
    return path.row >= 0 && path.row < numberOfRowsInSection(path.section);
}

int TableGeometry::globalIndex(const IndexPath& path) const {
    // Assumes the path is one that contains() accepts.
    return _firstRow[size_t(path.section)] + path.row;
}

bool TableGeometry::isMeasured(const IndexPath& path) const {
    return _measured[size_t(globalIndex(path))];
}

void TableGeometry::setRowHeight(const IndexPath& path, double height) {
    const int index = globalIndex(path);
    const double delta = height - _heights[size_t(index)];
    _heights[size_t(index)] = height;
    _measured[size_t(index)] = true;
    // A changed height moves the tops of every later row, which add() passes on through the tree.
    if (delta != 0) {
        add(index, delta);
    }
}

double TableGeometry::rowHeight(const IndexPath& path) const {
    return _heights[size_t(globalIndex(path))];
}

void TableGeometry::add(int index, double delta) {
    // Tree nodes are 1-based, so row `index` lives at node index + 1.
    for (int i = index + 1; i < int(_tree.size()); i += i & -i) {
        _tree[size_t(i)] += delta;
    }
}

double TableGeometry::prefix(int count) const {
    double sum = 0;
    for (int i = count; i > 0; i -= i & -i) {
        sum += _tree[size_t(i)];
    }
    return sum;
}

int TableGeometry::rowsWithin(double height) const {
    const int rows = int(_tree.size()) - 1;
    int position = 0;
    int step = 1;
    // Starts from the largest power of two not above the row count, then descends, taking each
    // node whose sum still fits; with no rows it returns 0.
    while (step * 2 <= rows) {
        step *= 2;
    }
    for (; step > 0; step /= 2) {
        const int next = position + step;
        if (next <= rows && _tree[size_t(next)] <= height) {
            position = next;
            height -= _tree[size_t(next)];
        }
    }
    return position;
}

double TableGeometry::contentHeight() const {
    double height = _tableHeaderHeight + prefix(int(_heights.size())) + _tableFooterHeight;
    if (!_sections.empty()) {
        // The last running total holds every header and every footer but the last, which is added
        // here.
        height += _headersBefore.back() + _sections.back().footerHeight;
    }
    return height;
}

double TableGeometry::sectionTop(int section) const {
    const size_t s = size_t(section);
    // The header of this section is taken back out, because `_headersBefore` already counts it.
    // For a first section with header 20, footer 5 and two rows of 10, the second section (header
    // 30) has a running total of 55 and starts at 55 − 30 + 20 = 45.
    return _tableHeaderHeight + _headersBefore[s] - _sections[s].headerHeight + prefix(_firstRow[s]);
}

double TableGeometry::rowTop(const IndexPath& path) const {
    return _tableHeaderHeight + _headersBefore[size_t(path.section)] + prefix(globalIndex(path));
}

double TableGeometry::footerTop(int section) const {
    const int end = _firstRow[size_t(section)] + numberOfRowsInSection(section);
    return _tableHeaderHeight + _headersBefore[size_t(section)] + prefix(end);
}

double TableGeometry::sectionHeight(int section) const {
    return footerTop(section) + footerHeight(section) - sectionTop(section);
}

int TableGeometry::sectionReachingBelow(double y) const {
    int first = 0;
    int last = numberOfSections();
    while (first < last) {
        const int middle = (first + last) / 2;
        // Section bottoms never decrease with the index, so the first section ending below `y` can
        // be found by bisection.
        if (footerTop(middle) + footerHeight(middle) > y) {
            last = middle;
        } else {
            first = middle + 1;
        }
    }
    return first;
}

// Sections without rows share their first row's index with the next section, so the last section
// starting at or before the row is the one holding it.
IndexPath TableGeometry::pathOfRow(int global) const {
    const auto after = std::upper_bound(_firstRow.begin(), _firstRow.end(), global);
    const int section = int(after - _firstRow.begin()) - 1;
    // With first rows [0, 2, 2, 3], row 2 gives upper_bound at index 3, so the row belongs to
    // section 2 as row 0, and section 1, which has no rows, is passed over. The index must lie in
    // [0, rows).
    return {section, global - _firstRow[size_t(section)]};
}

// Row bottoms grow with the row's index, across sections too: a search over all rows, however many
// sections without rows lie between them.
std::optional<IndexPath> TableGeometry::rowAtOrAfter(double y) const {
    const int rows = int(_heights.size());
    int first = 0;
    int last = rows;
    while (first < last) {
        const int middle = (first + last) / 2;
        const IndexPath path = pathOfRow(middle);
        // A row of zero height has its bottom at its top, so it is chosen only when `y` lies
        // strictly above it.
        if (rowTop(path) + _heights[size_t(middle)] > y) {
            last = middle;
        } else {
            first = middle + 1;
        }
    }
    if (first == rows) {
        return std::nullopt;
    }
    return pathOfRow(first);
}

std::optional<IndexPath> TableGeometry::rowAfter(const IndexPath& path) const {
    const int next = globalIndex(path) + 1;
    if (next >= int(_heights.size())) {
        return std::nullopt;
    }
    return pathOfRow(next);
}

std::optional<IndexPath> TableGeometry::rowAt(double y) const {
    const std::optional<IndexPath> path = rowAtOrAfter(y);
    if (!path) {
        return std::nullopt;
    }
    const double top = rowTop(*path);
    // The row found may begin below `y`, when `y` falls on a header or footer band; the range
    // check rejects that case.
    if (y < top || y >= top + rowHeight(*path)) {
        return std::nullopt;
    }
    return path;
}

} // namespace ui

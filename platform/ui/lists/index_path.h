/*
 * A section and row pair that sorts by section first, then row, and hashes both fields, so it can
 * key a QHash or a sorted list.
 */
#pragma once

#include <QHashFunctions>
#include <compare>

namespace ui {

// A row (or a collection item) in a section.
struct IndexPath {
    int section = 0;
    int row = 0;

    // Arguments come row first but the braces fill section first: forRowInSection(3, 1) is section
    // 1, row 3.
    [[nodiscard]] static IndexPath forRowInSection(int row, int section) { return {section, row}; }
    [[nodiscard]] static IndexPath forItemInSection(int item, int section) { return {section, item}; }
    [[nodiscard]] int item() const { return row; }

    [[nodiscard]] auto operator<=>(const IndexPath& other) const = default;
};

[[nodiscard]] inline size_t qHash(const IndexPath& path, size_t seed = 0) {
    return qHashMulti(seed, path.section, path.row);
}

} // namespace ui

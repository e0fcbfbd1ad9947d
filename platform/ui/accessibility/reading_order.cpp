/*
 * Orders rectangles for reading and returns indexes into the list given. byLines sorts by middles
 * and then left to right within each line. readingOrder then repeatedly takes, from that order,
 * the first rectangle that no remaining one must precede, so the line order breaks ties and
 * cycles.
 */
#include "platform/ui/accessibility/reading_order.h"

#include <algorithm>
#include <numeric>

namespace ui {

namespace {

bool onOneLine(const QRect& a, const QRect& b) {
    // Each rectangle's vertical middle must lie within the other's height. For example, a spanning
    // 0 to 20 (middle 10) and b spanning 8 to 40 (middle 24) are not on one line, because 24 lies
    // past a's bottom of 20.
    return a.top() <= b.center().y() && b.center().y() <= a.bottom() && b.top() <= a.center().y() &&
           a.center().y() <= b.bottom();
}

bool readBefore(const QRect& a, const QRect& b) {
    // Overlapping rectangles on one line demand nothing of each other; the line order alone
    // settles them.
    return a.bottom() < b.top() || (onOneLine(a, b) && a.right() < b.left());
}

// Lines by their middles, each from left to right.
QList<qsizetype> byLines(const QList<QRect>& rects, QList<qsizetype> placed) {
    std::stable_sort(placed.begin(), placed.end(),
                     [&](qsizetype a, qsizetype b) { return rects[a].center().y() < rects[b].center().y(); });
    for (auto first = placed.begin(); first != placed.end();) {
        const QRect lead = rects[*first];
        const auto end = std::find_if(first + 1, placed.end(),
                                      [&](qsizetype index) { return rects[index].top() >= lead.bottom(); });
        std::stable_sort(first, end,
                         [&](qsizetype a, qsizetype b) { return rects[a].left() < rects[b].left(); });
        first = end;
    }
    return placed;
}

} // namespace

QList<qsizetype> lineOrder(const QList<QRect>& rects) {
    QList<qsizetype> all(rects.size());
    std::iota(all.begin(), all.end(), 0);
    return byLines(rects, all);
}

// Takes, each time, the first by lines that nothing left must come before; a ring of such demands
// (a staircase of views) is broken by taking the first by lines.
QList<qsizetype> readingOrder(const QList<QRect>& rects) {
    QList<qsizetype> placed;
    QList<qsizetype> unplaced;
    // Empty rectangles are kept out of the ordering and appended afterwards in index order.
    for (qsizetype index = 0; index < rects.size(); ++index) {
        (rects[index].isEmpty() ? unplaced : placed).append(index);
    }
    QList<qsizetype> left = byLines(rects, placed);
    QList<qsizetype> order;
    order.reserve(rects.size());
    while (!left.isEmpty()) {
        // Each candidate is checked against every remaining rectangle, so each pick costs the
        // square of what is left.
        const auto free = std::find_if(left.begin(), left.end(), [&](qsizetype candidate) {
            return std::none_of(left.begin(), left.end(),
                                [&](qsizetype other) { return readBefore(rects[other], rects[candidate]); });
        });
        // When every remaining rectangle has one that must come before it, the first in line order
        // is taken, so each pass still shrinks the list and the loop ends.
        const auto taken = free != left.end() ? free : left.begin();
        order.append(*taken);
        left.erase(taken);
    }
    return order + unplaced;
}

} // namespace ui

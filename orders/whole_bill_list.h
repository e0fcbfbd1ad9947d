#pragma once

#include <QVariantList>
#include <QVariantMap>

// The order list's rows over the service's order array, read as it arrived: one section per
// order, one row per item of its "detail". Indexes outside the array answer nothing.
class WholeBillList {
public:
    explicit WholeBillList(QVariantList orderArray);

    [[nodiscard]] const QVariantList& orderArray() const { return _orderArray; }
    [[nodiscard]] int numberOfSections() const;
    [[nodiscard]] int numberOfRowsInSection(int section) const;
    // The item of that row, or an empty map.
    [[nodiscard]] QVariantMap contentOfRowInSection(int row, int section) const;
    // The order's fourteen header fields (texts, the status's label, dates), or an empty map.
    [[nodiscard]] QVariantMap sectionInfoAtIndex(int section) const;
    // The order's status code, or 0.
    [[nodiscard]] qint64 payStateOfSection(int section) const;

    // The label of an order status code; empty for codes without one.
    [[nodiscard]] static QString statusLabel(qint64 status);

private:
    [[nodiscard]] QVariantMap order(int section) const;
    [[nodiscard]] QVariantList items(int section) const;

    QVariantList _orderArray;
};

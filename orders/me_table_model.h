#pragma once

#include <QVariantList>
#include <QVariantMap>

// The Me tab's fixed menu: sections of rows, each a `title` and the bundle `image` it shows.
class MeTableModel {
public:
    MeTableModel();

    [[nodiscard]] const QVariantList& meArray() const { return _meArray; }
    [[nodiscard]] int sections() const;
    [[nodiscard]] int rowsInSection(int section) const;
    [[nodiscard]] QVariantMap fetchTableContentWithSectionInRow(int section, int row) const;

private:
    QVariantList _meArray;
};

#pragma once

#include "platform/ui/lists/table_view.h"
#include "platform/ui/lists/table_view_cell.h"

// What the goods list's two drop-down menus (categories, areas) are made of: a dimmed backdrop,
// a left column and a right column.

// A row of a drop-down menu's left column: dark-grey text, light orange while selected, and an
// arrow for rows that open a right column.
class FirstTableViewCell : public ui::TableViewCell {
    Q_OBJECT

public:
    static constexpr auto kReuseIdentifier = "leftCell";

    explicit FirstTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    void showAccessoryIndicator();
    void hideAccessoryIndicator();
};

// A row of a drop-down menu's right column: orange text on the column's grey.
class SecondTableViewCell : public ui::TableViewCell {
    Q_OBJECT

public:
    static constexpr auto kReuseIdentifier = "rightCell";

    explicit SecondTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                 const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));
};

namespace DropDownMenu {

// Black at 0.4 alpha, for constraints.
[[nodiscard]] ui::View* makeDimView();
// The left column: FirstTableViewCell rows, no separators, no scroll indicators.
[[nodiscard]] ui::TableView* makeLeftTableView(ui::TableViewDataSource* dataSource,
                                               ui::TableViewDelegate* delegate);
// The right column: SecondTableViewCell rows on grey, orange separators inset 32 points at both sides.
[[nodiscard]] ui::TableView* makeRightTableView(ui::TableViewDataSource* dataSource,
                                                ui::TableViewDelegate* delegate);
// The entry's "name" as a row's text.
[[nodiscard]] QString nameOf(const QVariant& entry);

} // namespace DropDownMenu

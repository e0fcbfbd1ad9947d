/*
 * Finds a Me tab menu cell by its title, scanning every section and row of the table and comparing
 * each title label with the UTF-8 text.
 */
#pragma once

#include "orders/me_table_view_cell.h"
#include "orders/me_view_controller.h"
#include "platform/ui/controls/label.h"

// The Me tab's menu row titled `title`, or nullptr.
inline MeTableViewCell* meMenuRow(MeViewController* me, const char* title) {
    ui::TableView* table = me->tableView();
    for (int section = 0; section < table->numberOfSections(); ++section) {
        for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
            auto* cell = static_cast<MeTableViewCell*>(
                table->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(row, section)));
            // Rows with no cell are skipped; the first match wins.
            if (cell && cell->cellTitleLabel()->text() == QString::fromUtf8(title)) {
                return cell;
            }
        }
    }
    return nullptr;
}

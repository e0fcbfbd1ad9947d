#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace ui {

// Cells that leave the screen wait in their reuse queue still shown while the tiling pass runs:
// hiding a widget tree and showing it again costs more than drawing the row, and most of them are
// taken again for what comes into view. The pass ends by hiding the ones nobody took.
template <typename Cell> void hideWaitingCells(const QHash<QString, QList<Cell*>>& queues) {
    for (const QList<Cell*>& queue : queues) {
        for (Cell* cell : queue) {
            if (!cell->isHidden()) {
                cell->setHidden(true);
            }
        }
    }
}

} // namespace ui

#pragma once

#include "platform/ui/controls/label.h"

#include <QColor>

// The title of a grade row or of the grade bar: a label of the system font kept 8 points from the
// top, bottom and leading edges of its row.
namespace GradeTitle {

[[nodiscard]] ui::Label* makeLabel(double fontSize, const QColor& color);
void pinToRow(ui::Label* label, ui::View* row);

} // namespace GradeTitle

#pragma once

#include "platform/ui/controls/label.h"

#include <QColor>
#include <QFont>

// A label of a review list's row, made for constraints.
[[nodiscard]] inline ui::Label* makeListLabel(const QFont& font, const QColor& color) {
    auto* label = new ui::Label();
    label->setFont(font);
    label->setTextColor(color);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}

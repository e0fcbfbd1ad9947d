#pragma once

#include "platform/ui/controls/label.h"

#include <QColor>
#include <QFont>

// A label of a goods detail block, made for constraints; `hugging` is its horizontal content
// hugging priority (the platform's default when left out).
[[nodiscard]] ui::Label* makeBlockLabel(const QFont& font, const QColor& color, double hugging = 0);
// The same set-up for a label of another class, e.g. a struck-through price.
void styleBlockLabel(ui::Label* label, const QFont& font, const QColor& color, double hugging = 0);

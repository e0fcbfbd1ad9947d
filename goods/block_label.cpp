/*
 * Builds and styles detail-block labels for constraint layout. makeBlockLabel is a new label
 * passed through styleBlockLabel, and a hugging of 0 or below leaves the platform's priority
 * untouched.
 */
#include "goods/block_label.h"

ui::Label* makeBlockLabel(const QFont& font, const QColor& color, double hugging) {
    auto* label = new ui::Label();
    styleBlockLabel(label, font, color, hugging);
    return label;
}

void styleBlockLabel(ui::Label* label, const QFont& font, const QColor& color, double hugging) {
    label->setFont(font);
    label->setTextColor(color);
    if (hugging > 0) {
        label->setContentHuggingPriorityForAxis(hugging, ui::Axis::Horizontal);
    }
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
}

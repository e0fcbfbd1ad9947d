/*
 * Factory functions for the order screens' labels. Each label gets an orders-style system font, a
 * text colour, and its autoresizing mask turned off so that constraints place it. The hugging and
 * two-line variants start from make and then change one setting.
 */
#include "orders/order_labels.h"

#include "orders/orders_style.h"
#include "platform/ui/controls/label.h"
#include "widgets/delete_line_label.h"

namespace OrderLabels {

ui::Label* make(double fontSize, const QColor& color) {
    auto* label = new ui::Label();
    label->setFont(OrdersStyle::font(fontSize));
    label->setTextColor(color);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}

ui::Label* makeHugging(double fontSize, const QColor& color) {
    ui::Label* label = make(fontSize, color);
    label->setContentHuggingPriorityForAxis(ui::kLayoutPriorityDefaultHigh, ui::Axis::Horizontal);
    return label;
}

// make creates a plain ui::Label, so this struck-through label repeats make's setup by hand; any
// change to make has to be copied here.
DeleteLineLabel* makeOldPrice(double fontSize) {
    auto* label = new DeleteLineLabel();
    label->setIsWithDeleteLine(true);
    label->setFont(OrdersStyle::font(fontSize));
    label->setTextColor(OrdersStyle::orange());
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}

ui::Label* makeTwoLines(double fontSize, const QColor& color) {
    ui::Label* label = make(fontSize, color);
    label->setNumberOfLines(2);
    label->setLineBreakMode(ui::LineBreakMode::CharWrapping);
    return label;
}

} // namespace OrderLabels

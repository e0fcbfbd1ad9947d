/*
 * Builds the two pieces the goods tabs' root screens share: a tab bar item whose normal-state
 * title is white, and a grey note label for empty pages, ready for Auto Layout.
 */
#include "goods/tab_root.h"

#include "goods/goods_style.h"
#include "platform/ui/controls/image.h"

ui::TabBarItem makeTabBarItem(const QString& title, const QString& imageName, int tag) {
    ui::TabBarItem item(title, ui::imageNamed(imageName), tag);
    item.setTitleTextAttributesForState({GoodsStyle::white()}, ui::TabBarItem::State::Normal);
    return item;
}

ui::Label* makeEmptyPageNote(const QString& text) {
    auto* label = new ui::Label();
    label->setText(text);
    label->setFont(GoodsStyle::noteFont());
    label->setTextColor(GoodsStyle::noteGray());
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}

#pragma once

#include "platform/ui/controls/label.h"
#include "platform/ui/core/bar_items.h"

// What the goods tabs' root screens share while their pages are on the way.

// A tab item with the image in its own colours and a white title in the normal state.
[[nodiscard]] ui::TabBarItem makeTabBarItem(const QString& title, const QString& imageName, int tag);
// The grey line of text an empty page shows, ready for constraints.
[[nodiscard]] ui::Label* makeEmptyPageNote(const QString& text);

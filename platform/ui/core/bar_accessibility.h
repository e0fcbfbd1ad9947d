#pragma once

namespace ui {

// Puts the bars' custom-drawn parts on the accessibility bus: navigation bar items and the back button
// as buttons, the tab bar as a tab list with one pressable tab per item. Idempotent.
void installBarAccessibility();

} // namespace ui

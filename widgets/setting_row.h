#pragma once

#include <functional>

namespace ui {
class Label;
class Switch;
} // namespace ui

// The parts every settings row shares: its grey title and its orange switch.
namespace SettingRow {

// A grey title in the system font of `size` points, for Auto Layout.
[[nodiscard]] ui::Label* makeTitleLabel(double size);
// A switch whose on-tint is orange and whose value changes run `changed`, for Auto Layout.
[[nodiscard]] ui::Switch* makeSwitch(std::function<void()> changed);

} // namespace SettingRow

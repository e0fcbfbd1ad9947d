#pragma once

#include <QStringView>
#include <algorithm>
#include <span>
#include <string_view>

namespace ui {

// Finds `name`, in any ASCII letter case, among `sorted`: lower-case names in code unit order. Answers
// its index, or -1. Allocates nothing.
[[nodiscard]] qsizetype indexOfName(std::span<const std::u16string_view> sorted, QStringView name);

// Whether `names` are lower case and in code unit order, for a table's static_assert.
[[nodiscard]] constexpr bool isNameTable(std::span<const std::u16string_view> names) {
    return std::is_sorted(names.begin(), names.end()) &&
           std::all_of(names.begin(), names.end(), [](std::u16string_view name) {
               return std::none_of(name.begin(), name.end(),
                                   [](char16_t c) { return c >= u'A' && c <= u'Z'; });
           });
}

} // namespace ui

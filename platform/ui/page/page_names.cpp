/*
 * Looks up a name by lowering its ASCII letters into a stack buffer and binary searching the
 * sorted table.
 */
#include "platform/ui/page/page_names.h"

namespace ui {

qsizetype indexOfName(std::span<const std::u16string_view> sorted, QStringView name) {
    constexpr qsizetype kLongestName = 32;
    // A name longer than the buffer answers -1 without being lowered or searched.
    if (name.size() > kLongestName) {
        return -1;
    }
    char16_t lower[kLongestName];
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        lower[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    }
    const std::u16string_view key(lower, std::size_t(name.size()));
    const auto found = std::lower_bound(sorted.begin(), sorted.end(), key);
    return found != sorted.end() && *found == key ? found - sorted.begin() : -1;
}

} // namespace ui

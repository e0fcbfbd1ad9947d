/*
 * Holds one PageTagInfo per PageTag and answers two questions: what a tag is, and which tag a name
 * is. kTags lists each entry's fields in order: name, kind, isVoid, isBlock, endsParagraph,
 * isDropped. Entries stop early where the rest keep their defaults. The name lookup searches a
 * copy of the names sorted on first use, each paired with its tag.
 */
#include "platform/ui/page/page_tags.h"

#include "platform/ui/page/page_names.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

namespace ui {

namespace {

using Kind = PageTagKind;

// Indexed by PageTag.
constexpr PageTagInfo kTags[]{
    {u""},
    {u"a"},
    {u"address", Kind::Other, false, true, true},
    {u"area", Kind::Other, true, false, false, true},
    {u"article", Kind::Other, false, true, true},
    {u"aside", Kind::Other, false, true, true},
    {u"b"},
    {u"base", Kind::Other, true, false, false, true},
    {u"blockquote", Kind::Other, false, true, true},
    {u"body", Kind::Other, false, true},
    {u"br", Kind::Other, true},
    {u"caption", Kind::TablePart, false, true},
    {u"center", Kind::Other, false, true, true},
    {u"col", Kind::TablePart, true},
    {u"colgroup", Kind::TablePart},
    {u"dd", Kind::ListItem, false, true, true},
    {u"dir", Kind::List, false, true, true},
    {u"div", Kind::Other, false, true, true},
    {u"dl", Kind::List, false, true, true},
    {u"dt", Kind::ListItem, false, true, true},
    {u"embed", Kind::Other, true, false, false, true},
    {u"fieldset", Kind::Other, false, true, true},
    {u"figure", Kind::Other, false, true, true},
    {u"font"},
    {u"footer", Kind::Other, false, true, true},
    {u"form", Kind::Other, false, true, true},
    {u"h1", Kind::Other, false, true, true},
    {u"h2", Kind::Other, false, true, true},
    {u"h3", Kind::Other, false, true, true},
    {u"h4", Kind::Other, false, true, true},
    {u"h5", Kind::Other, false, true, true},
    {u"h6", Kind::Other, false, true, true},
    {u"head"},
    {u"header", Kind::Other, false, true, true},
    {u"hr", Kind::Other, true, true, true},
    {u"html", Kind::Other, false, true},
    {u"img", Kind::Other, true},
    {u"input", Kind::Other, true, false, false, true},
    {u"li", Kind::ListItem, false, true, true},
    {u"link", Kind::Other, true, false, false, true},
    {u"main", Kind::Other, false, true, true},
    {u"menu", Kind::List, false, true, true},
    {u"meta", Kind::Other, true, false, false, true},
    {u"nav", Kind::Other, false, true, true},
    {u"ol", Kind::List, false, true, true},
    {u"p", Kind::Other, false, true, true},
    {u"param", Kind::Other, true, false, false, true},
    {u"pre", Kind::Other, false, true, true},
    {u"script"},
    {u"section", Kind::Other, false, true, true},
    {u"source", Kind::Other, true, false, false, true},
    {u"span"},
    {u"style"},
    {u"table", Kind::Table, false, true, true},
    {u"tbody", Kind::TablePart, false, true},
    {u"td", Kind::Cell, false, true},
    {u"tfoot", Kind::TablePart, false, true},
    {u"th", Kind::Cell, false, true},
    {u"thead", Kind::TablePart, false, true},
    {u"title"},
    {u"tr", Kind::TablePart, false, true},
    {u"track", Kind::Other, true, false, false, true},
    {u"ul", Kind::List, false, true, true},
    {u"wbr", Kind::Other, true, false, false, true},
};
// The table must have one entry per enum value, in enum order, so that kTags[int(tag)] is the
// entry of that tag for every tag below Count.
static_assert(std::size(kTags) == std::size_t(PageTag::Count));

// The known names in code unit order, and the tag of each, for a binary search.
struct SortedTags {
    // One fewer than the table, because Unknown, the entry with an empty name at index 0, is left
    // out of the search.
    std::array<std::u16string_view, std::size(kTags) - 1> names{};
    std::array<PageTag, std::size(kTags) - 1> tags{};
};

const SortedTags& sortedTags() {
    // Built once, on the first lookup; a function-local static is initialized once even when
    // called from several threads.
    static const SortedTags sorted = [] {
        SortedTags built;
        for (std::size_t i = 0; i < built.tags.size(); ++i) {
            // Starts from 1 to skip Unknown.
            built.tags[i] = PageTag(i + 1);
        }
        const auto nameOf = [](PageTag tag) {
            const QStringView name = kTags[int(tag)].name;
            // Views the literal's own code units, so the comparison below is by UTF-16 code unit,
            // not by locale; for example "h6" sorts before "head" because '6' is below 'e'.
            return std::u16string_view(name.utf16(), std::size_t(name.size()));
        };
        // Tags are sorted first, then their names are copied in that same order, so names[i] is
        // always the name of tags[i].
        std::sort(built.tags.begin(), built.tags.end(),
                  [&nameOf](PageTag a, PageTag b) { return nameOf(a) < nameOf(b); });
        std::transform(built.tags.begin(), built.tags.end(), built.names.begin(), nameOf);
        return built;
    }();
    return sorted;
}

} // namespace

PageTag pageTagNamed(QStringView name) {
    const SortedTags& sorted = sortedTags();
    const qsizetype index = indexOfName(sorted.names, name);
    // A negative index means the name is not in the table.
    return index < 0 ? PageTag::Unknown : sorted.tags[std::size_t(index)];
}

// No range check: tag must be below PageTag::Count, or this reads past the table.
const PageTagInfo& pageTagInfo(PageTag tag) {
    return kTags[int(tag)];
}

} // namespace ui

/*
 * Rewrites an HTML string into a bounded copy in a single pass that reads text and markup in
 * order, with a stack of open elements. End tags, and start tags that a browser treats as ending
 * others, close what they should. Text, elements, nesting depth, nested tables and lists, tag
 * length and unbroken word length are all held to BoundedPage's limits. Elements refused for depth
 * or nesting are still put on the stack so their end tags match, but they are not written, and
 * their text still comes out. Scripts, comments, declarations and link and base tags are dropped.
 * When the text or element budget runs out, the rest of the input is dropped and every kept
 * element still open is closed.
 */
#include "platform/ui/lists/bounded_page.h"

#include <QList>
#include <QSet>
#include <algorithm>
#include <initializer_list>

namespace ui {

namespace {

// Table parts and list items are kept or dropped according to their nearest enclosing table or
// list; see keeps.
enum class Kind { Other, Table, TablePart, List, ListItem };

Kind kindOf(QStringView name) {
    static const QSet<QString> tableParts{"tr",    "td",      "th",       "thead", "tbody",
                                          "tfoot", "caption", "colgroup", "col"};
    static const QSet<QString> lists{"ul", "ol", "dl", "menu", "dir"};
    if (name == u"table") {
        return Kind::Table;
    }
    if (tableParts.contains(name.toString())) {
        return Kind::TablePart;
    }
    if (lists.contains(name.toString())) {
        return Kind::List;
    }
    if (name == u"li" || name == u"dt" || name == u"dd") {
        return Kind::ListItem;
    }
    return Kind::Other;
}

// Void elements have no content or end tag, so they are written but never pushed on the open
// stack.
bool isVoid(const QString& name) {
    static const QSet<QString> elements{"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                        "input", "link", "meta", "param", "source", "track", "wbr"};
    return elements.contains(name);
}

// Start tags that end an open paragraph, as in a browser.
bool endsParagraph(const QString& name) {
    static const QSet<QString> elements{
        "p",        "div",     "table",   "ul",    "ol",     "dl",         "h1",  "h2",
        "h3",       "h4",      "h5",      "h6",    "pre",    "blockquote", "hr",  "address",
        "center",   "section", "article", "aside", "header", "footer",     "nav", "form",
        "fieldset", "figure",  "main",    "menu",  "dir",    "li",         "dt",  "dd"};
    return elements.contains(name);
}

// Characters where a line may break anyway: spaces and the CJK scripts, which break between any two.
bool breaksLine(QChar c) {
    const char16_t code = c.unicode();
    return c.isSpace() || code == 0x200B || (code >= 0x2E80 && code <= 0x9FFF) ||
           (code >= 0xAC00 && code <= 0xD7AF) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFF00 && code <= 0xFFEF);
}

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The length of the character reference at the start of `text` ("&amp;", "&#8203;"), or 1.
qsizetype referenceLength(QStringView text) {
    // A reference has at most this many name characters; a longer run is not taken as one.
    constexpr qsizetype kLongestReference = 32;
    qsizetype end = 1;
    while (end < text.size() && end <= kLongestReference &&
           (text[end].isLetterOrNumber() || text[end] == u'#')) {
        ++end;
    }
    // Only a name of at least one character followed by ';' counts: "&amp;x" gives 5, while "& b"
    // or an unterminated "&amp" at the end gives 1, so the '&' is read as a lone character.
    return end > 1 && end < text.size() && text[end] == u';' ? end + 1 : 1;
}

// The position of the '>' that ends the tag whose name ends at `from`, quoted attribute values
// skipped; the end of the text when there is none.
qsizetype tagEnd(QStringView html, qsizetype from) {
    QChar previous;
    for (qsizetype i = from; i < html.size(); ++i) {
        const QChar c = html[i];
        if (c == u'>') {
            return i;
        }
        // A quote opens a value only right after '=', with spaces allowed between them, so in <a
        // title="x>y"> the tag ends at the last '>' and not inside the value; an unclosed quote
        // runs to the end.
        if ((c == u'"' || c == u'\'') && previous == u'=') {
            const qsizetype close = html.indexOf(c, i + 1);
            if (close < 0) {
                return html.size();
            }
            i = close;
        }
        if (!c.isSpace()) {
            previous = c;
        }
    }
    return html.size();
}

class Bounder {
public:
    explicit Bounder(QStringView html)
        : _html(html) {}

    QString run() {
        qsizetype i = 0;
        // Alternates text runs and markup; once _full is set, the rest of the input is dropped.
        while (i < _html.size() && !_full) {
            const qsizetype open = _html.indexOf(u'<', i);
            if (open < 0) {
                text(_html.mid(i));
                break;
            }
            text(_html.mid(i, open - i));
            i = markup(open);
        }
        // Whatever is still open, whether left open by the input or by stopping early, is closed
        // here, so every kept element gets its end tag.
        while (!_open.isEmpty()) {
            pop();
        }
        return _out;
    }

private:
    // One entry per open element; kept says whether its start tag was written and so whether its
    // end tag will be.
    struct Open {
        QString name;
        Kind kind;
        bool kept;
    };

    // Reads the markup at `at` and answers where the text after it starts.
    qsizetype markup(qsizetype at) {
        const QStringView rest = _html.mid(at);
        if (rest.startsWith(u"<!--")) {
            const qsizetype end = _html.indexOf(u"-->", at + 4);
            // An unterminated comment swallows the rest of the input.
            return end < 0 ? _html.size() : end + 3;
        }
        const bool closing = rest.startsWith(u"</");
        const qsizetype nameStart = at + (closing ? 2 : 1);
        if (rest.startsWith(u"<!") || rest.startsWith(u"<?")) {
            const qsizetype end = _html.indexOf(u'>', at);
            return end < 0 ? _html.size() : end + 1;
        }
        // A '<' not followed by a letter is plain text, written escaped and counted as one
        // character; reading resumes just after it.
        if (nameStart >= _html.size() || !isAsciiLetter(_html[nameStart])) {
            text(u"&lt;");
            return at + 1;
        }
        qsizetype nameEnd = nameStart;
        while (nameEnd < _html.size() && (_html[nameEnd].isLetterOrNumber() || _html[nameEnd] == u'-')) {
            ++nameEnd;
        }
        // Names are letters, digits and hyphens, lowercased so the comparisons with the sets above
        // work whatever the case in the input.
        const QString name = _html.mid(nameStart, nameEnd - nameStart).toString().toLower();
        const qsizetype end = tagEnd(_html, nameEnd);
        // When the tag has no '>', tagEnd answers the text's size, and this keeps after from going
        // past it.
        const qsizetype after = std::min(end + 1, _html.size());
        if (closing) {
            endTag(name);
            return after;
        }
        const QStringView tag = _html.mid(at, after - at);
        if (name == u"script") {
            // A script is never opened or written: <script/> is skipped on its own, and otherwise
            // its content is skipped through its end tag as well.
            return tag.endsWith(u"/>") ? after : rawTextEnd(name, after, true);
        }
        startTag(name, tag);
        // Style and title content is not parsed as markup. It is copied as it stands, and its end
        // tag is then read as ordinary markup, which closes the element.
        if (name == u"style" || name == u"title") {
            return rawTextEnd(name, after, false);
        }
        return after;
    }

    // The text of a style or script element runs to its end tag, markup or not; a script's goes.
    qsizetype rawTextEnd(const QString& name, qsizetype from, bool dropped) {
        // The search ignores case because the input's case was only lowered for the name; when no
        // end tag is found, the raw text runs to the end.
        qsizetype end = _html.indexOf(QString(u"</" + name), from, Qt::CaseInsensitive);
        if (end < 0) {
            end = _html.size();
        }
        if (dropped) {
            const qsizetype close = _html.indexOf(u'>', end);
            return close < 0 ? _html.size() : close + 1;
        }
        const QStringView content = _html.mid(from, end - from);
        // The content is written only inside a kept element and only whole; if it would exceed the
        // text budget it is dropped entirely. It bypasses text(), so no word breaks are added and
        // every character counts, references included.
        if (!_open.isEmpty() && _open.last().kept &&
            _textCharacters + content.size() <= BoundedPage::kMaximumTextCharacters) {
            _out += content;
            _textCharacters += content.size();
        }
        return end;
    }

    void text(QStringView text) {
        for (qsizetype i = 0; i < text.size();) {
            // Checked before each character, so the budget can stop text in mid-run and end the
            // whole pass.
            if (_textCharacters >= BoundedPage::kMaximumTextCharacters) {
                _full = true;
                return;
            }
            const QChar c = text[i];
            qsizetype length = 1;
            if (c == u'&') {
                // A reference or a surrogate pair is copied whole and counts as one character, so
                // a limit never cuts one in half.
                length = referenceLength(text.mid(i));
            } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                length = 2;
            }
            // _word carries over across tags, so a word split by markup still counts as one. When
            // it exceeds kWordCharacters, a break character goes before the current character and
            // the count restarts at 1 for that character.
            if (breaksLine(c)) {
                _word = 0;
            } else if (++_word > BoundedPage::kWordCharacters) {
                _out += QChar(0x200B);
                _word = 1;
            }
            _out += text.mid(i, length);
            ++_textCharacters;
            i += length;
        }
    }

    void startTag(const QString& name, QStringView tag) {
        // These are dropped entirely, neither written nor opened.
        if (name == u"link" || name == u"base") {
            return;
        }
        // As in a browser, a block-level start tag closes an open paragraph, unless a table, cell,
        // caption or button lies between them.
        if (endsParagraph(name)) {
            closeOpen({u"p"}, {u"table", u"td", u"th", u"caption", u"button"});
        }
        // A new item, cell, row or section closes the previous sibling still open, but not one in
        // an outer list or table. For example, <li> with [ul, li, ul] open stops at the inner ul,
        // while with [ul, li, b] open it closes b and li.
        if (name == u"li") {
            closeOpen({u"li"}, {u"ul", u"ol", u"menu", u"dir", u"table", u"td", u"th"});
        } else if (name == u"dt" || name == u"dd") {
            closeOpen({u"dt", u"dd"}, {u"dl", u"table", u"td", u"th"});
        } else if (name == u"td" || name == u"th") {
            closeOpen({u"td", u"th"}, {u"tr", u"table"});
        } else if (name == u"tr") {
            closeOpen({u"tr"}, {u"table", u"thead", u"tbody", u"tfoot"});
        } else if (name == u"thead" || name == u"tbody" || name == u"tfoot") {
            closeOpen({u"thead", u"tbody", u"tfoot"}, {u"table"});
        }

        const Kind kind = kindOf(name);
        const bool kept = keeps(kind);
        // Only written elements count toward kMaximumElements; going past it ends the pass, and
        // this element is neither written nor opened.
        if (kept && ++_elements > BoundedPage::kMaximumElements) {
            _full = true;
            return;
        }
        if (kept) {
            writeTag(name, tag);
        }
        if (isVoid(name)) {
            return;
        }
        _open.append({name, kind, kept});
        if (kept) {
            ++_keptDepth;
            _keptTables += kind == Kind::Table ? 1 : 0;
            _keptLists += kind == Kind::List ? 1 : 0;
        }
    }

    [[nodiscard]] bool keeps(Kind kind) const {
        // Depth is checked first, so past kMaximumDepth no element is kept, whatever its kind.
        if (_keptDepth >= BoundedPage::kMaximumDepth) {
            return false;
        }
        switch (kind) {
        case Kind::Table:
            return _keptTables < BoundedPage::kMaximumTableDepth;
        case Kind::TablePart: {
            // A table part is kept only under a kept table; with no table open, it is dropped.
            const Open* table = nearest(Kind::Table);
            return table != nullptr && table->kept;
        }
        case Kind::List:
            return _keptLists < BoundedPage::kMaximumListDepth;
        case Kind::ListItem: {
            const Open* list = nearest(Kind::List);
            // A list item with no list open is kept, like any other element.
            return list == nullptr || list->kept;
        }
        case Kind::Other:
            break;
        }
        return true;
    }

    [[nodiscard]] const Open* nearest(Kind kind) const {
        const auto found = std::find_if(_open.crbegin(), _open.crend(),
                                        [kind](const Open& open) { return open.kind == kind; });
        return found == _open.crend() ? nullptr : &*found;
    }

    // A tag too long to be a real page's keeps its name only; a non-void element written as closed
    // ("<div/>") is opened, as a browser reads it, and closed where its content ends.
    void writeTag(const QString& name, QStringView tag) {
        // A tag that ran to the end of the input without '>' also gets a bare name, so the output
        // never stops inside an open tag.
        if (tag.size() > BoundedPage::kMaximumTagCharacters || !tag.endsWith(u'>')) {
            _out += u'<' + name + u'>';
        } else if (!isVoid(name) && tag.endsWith(u"/>")) {
            _out += tag.chopped(2);
            _out += u'>';
        } else {
            _out += tag;
        }
    }

    // Ends the innermost open element of `names` unless one of `boundaries` is open inside it.
    void closeOpen(std::initializer_list<QStringView> names, std::initializer_list<QStringView> boundaries) {
        // Scans innermost first; the first name match wins, and popTo also closes everything open
        // inside it.
        for (qsizetype i = _open.size() - 1; i >= 0; --i) {
            const QString& open = _open[i].name;
            if (std::find(names.begin(), names.end(), open) != names.end()) {
                popTo(i);
                return;
            }
            if (std::find(boundaries.begin(), boundaries.end(), open) != boundaries.end()) {
                return;
            }
        }
    }

    // An end tag closes its element and what is open inside it, never across a table or a table cell
    // that is not its own.
    void endTag(const QString& name) {
        // An unmatched end tag is ignored. A table stops the search unless it is the match itself,
        // and a cell stops it unless the end tag is a table part, so </tr> closes across a td but
        // </b> cannot reach outside one.
        const Kind kind = kindOf(name);
        for (qsizetype i = _open.size() - 1; i >= 0; --i) {
            const Open& open = _open[i];
            if (open.name == name) {
                popTo(i);
                return;
            }
            const bool cell = open.name == u"td" || open.name == u"th";
            if (open.kind == Kind::Table || (cell && kind != Kind::TablePart)) {
                return;
            }
        }
    }

    void popTo(qsizetype index) {
        // Pops down to and including index, writing end tags innermost first.
        while (_open.size() > index) {
            pop();
        }
    }

    void pop() {
        const Open open = _open.takeLast();
        // A dropped element has no end tag and never raised the counters, so there is nothing to
        // undo.
        if (!open.kept) {
            return;
        }
        _out += u"</" + open.name + u'>';
        --_keptDepth;
        _keptTables -= open.kind == Kind::Table ? 1 : 0;
        _keptLists -= open.kind == Kind::List ? 1 : 0;
    }

    QStringView _html;
    QString _out;
    QList<Open> _open;
    int _keptDepth = 0;
    int _keptTables = 0;
    int _keptLists = 0;
    int _elements = 0;
    int _word = 0; // characters since the last break opportunity
    // Counted as text() counts, with a reference or a surrogate pair as one; raw style or title
    // text counts every character.
    qsizetype _textCharacters = 0;
    // Set when the text or element budget runs out; it stops run and all further output.
    bool _full = false;
};

} // namespace

QString BoundedPage::from(const QString& html) {
    return Bounder(html).run();
}

} // namespace ui

#include "platform/ui/page/bounded_page.h"

#include "platform/ui/page/page_attributes.h"
#include "platform/ui/page/page_sheet_work.h"
#include "platform/ui/page/page_styles.h"
#include "platform/ui/page/page_tags.h"

#include <QList>
#include <QStringList>
#include <algorithm>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace ui {

namespace {

using Kind = PageTagKind;

// The room a block takes above and below in the layout's own style: the most of any element's
// margins (a heading's, a paragraph's) and a table's default spacing.
constexpr double kBlockBox = 36;
// Element names that are not the ones the bounds tell apart, each kept by its own name.
constexpr int kMaximumUnknownNames = 64;
constexpr char16_t kBreakOpportunity = 0x200B;

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Characters where a line may break anyway: spaces and the CJK scripts, which break between any two.
bool breaksLine(char32_t code) {
    return code == u' ' || code == u'\n' || code == u'\t' || code == u'\r' || code == u'\f' ||
           code == 0x200B || code == 0x3000 || (code >= 0x2E80 && code <= 0x9FFF) ||
           (code >= 0xAC00 && code <= 0xD7AF) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFF00 && code <= 0xFFEF);
}

// Most of a page, ASCII and the common ideographs, carries no marks: they are found without a look-up.
bool mayBeMark(char32_t code) {
    return code >= 0x300 && (code < 0x4E00 || code > 0x9FFF);
}

bool isSpace(char32_t code) {
    return code == u' ' || code == u'\n' || code == u'\t' || code == u'\r' || code == u'\f';
}

// The length of the character reference at the start of `text` ("&amp;", "&#8203;"), or 1.
qsizetype referenceLength(QStringView text) {
    constexpr qsizetype kLongestReference = 32;
    qsizetype end = 1;
    while (end < text.size() && end <= kLongestReference &&
           (text[end].isLetterOrNumber() || text[end] == u'#')) {
        ++end;
    }
    return end > 1 && end < text.size() && text[end] == u';' ? end + 1 : 1;
}

// The character a numbered reference names, for telling marks and spaces; a letter for any other.
char32_t referencedCode(QStringView reference) {
    if (reference.size() < 4 || reference[1] != u'#') {
        return u'a';
    }
    const bool hex = reference[2] == u'x' || reference[2] == u'X';
    bool ok = false;
    const uint code = reference.mid(hex ? 3 : 2).chopped(1).toUInt(&ok, hex ? 16 : 10);
    return ok && code <= 0x10FFFF ? char32_t(code) : u'a';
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
    Bounder(QStringView html, const std::stop_token& stop)
        : _html(html)
        , _stop(stop)
        , _last(std::size_t(PageTag::Count) + kMaximumUnknownNames, -1) {
        _root.fontLine = PageStyles::kPageFontLine;
    }

    std::optional<QString> run() {
        constexpr int kStepsBetweenStopChecks = 1024;
        int steps = kStepsBetweenStopChecks - 1;
        qsizetype i = 0;
        while (i < _html.size() && !_full) {
            if (++steps == kStepsBetweenStopChecks) {
                steps = 0;
                if (_stop.stop_requested()) {
                    return std::nullopt;
                }
            }
            const qsizetype open = _html.indexOf(u'<', i);
            if (open < 0) {
                text(_html.mid(i));
                break;
            }
            text(_html.mid(i, open - i));
            i = markup(open);
        }
        while (!_open.empty()) {
            popEntry();
        }
        return withSheets();
    }

private:
    // Open elements of the same name left out one in another are one entry, so that a page of tags
    // left open takes little room.
    struct Open {
        int id;
        QStringView name;
        Kind kind;
        bool kept;
        bool isBlock;
        bool asBlock = false; // a row of a table left out, written as a block
        bool left = false;    // a table whose rest runs on after it
        int previous = -1;    // the entry of the same name open around it, or -1
        int count = 1;
        int detail = -1; // in _details, for an element that was kept
    };
    // What an element written into the page carries on to what it holds.
    struct Detail {
        VerticalRoom room;
        double cellBox = 0;       // of a table: what each of its cells takes above and below
        QStringView attributes{}; // of a list: its start tag's, for starting it again
        qsizetype startAt = 0;    // where its start tag was written
        qsizetype startLength = 0;
        int rowCells = 0;      // of a table: cells started in its current row
        int items = 0;         // of a list: items in it since it started
        int firstItem = 1;     // of a list: the number of its first item, counted from its first part
        quint64 selectors = 0; // of the style sheets' selectors, those it may match
        int depth = 0;
        int place = 0;    // its place among its siblings, or its parent's, the wider
        int children = 0; // elements written in it
        int elementsBefore = 0;
    };
    // A style sheet read, written in where it stood once the page is read, with as many of its
    // selectors as matching them against the elements after it allows.
    struct PendingSheet {
        qsizetype at;
        PageSheet sheet;
    };

    // Reads the markup at `at` and answers where the text after it starts.
    qsizetype markup(qsizetype at) {
        const QChar next = at + 1 < _html.size() ? _html[at + 1] : QChar();
        if (next == u'!' && _html.mid(at + 2).startsWith(u"--")) {
            const qsizetype end = _html.indexOf(u"-->", at + 4);
            return end < 0 ? _html.size() : end + 3;
        }
        if (next == u'!' || next == u'?') {
            const qsizetype end = _html.indexOf(u'>', at);
            return end < 0 ? _html.size() : end + 1;
        }
        const bool closing = next == u'/';
        const qsizetype nameStart = at + (closing ? 2 : 1);
        if (nameStart >= _html.size() || !isAsciiLetter(_html[nameStart])) {
            text(u"&lt;");
            return at + 1;
        }
        qsizetype nameEnd = nameStart;
        while (nameEnd < _html.size() && (_html[nameEnd].isLetterOrNumber() || _html[nameEnd] == u'-')) {
            ++nameEnd;
        }
        const QStringView name = _html.mid(nameStart, nameEnd - nameStart);
        const PageTag tag = pageTagNamed(name);
        const qsizetype end = tagEnd(_html, nameEnd);
        const qsizetype after = std::min(end + 1, _html.size());
        if (closing) {
            endTag(tag, name);
            return after;
        }
        const QStringView attributes = _html.mid(nameEnd, end - nameEnd);
        if (tag == PageTag::Script || tag == PageTag::Title) {
            return attributes.endsWith(u'/') ? after : rawText(name, after).second;
        }
        const bool whole = end < _html.size() && end - at <= BoundedPage::kMaximumTagCharacters;
        startTag(tag, name, whole ? attributes : QStringView());
        if (tag == PageTag::Style) {
            // Its end tag is read as any other.
            const qsizetype contentEnd = rawText(name, after).first;
            sheet(_html.mid(after, contentEnd - after));
            return contentEnd;
        }
        return after;
    }

    // The text of a style, script or title element runs to its end tag, markup or not: where the
    // text ends and where its end tag does.
    [[nodiscard]] std::pair<qsizetype, qsizetype> rawText(QStringView name, qsizetype from) const {
        for (qsizetype at = from;;) {
            const qsizetype end = _html.indexOf(u"</", at);
            if (end < 0) {
                return {_html.size(), _html.size()};
            }
            if (_html.mid(end + 2).startsWith(name, Qt::CaseInsensitive)) {
                const qsizetype close = _html.indexOf(u'>', end);
                return {end, close < 0 ? _html.size() : close + 1};
            }
            at = end + 2;
        }
    }

    void sheet(QStringView css) {
        if (_open.empty() || !_open.back().kept || _open.back().id != int(PageTag::Style)) {
            return;
        }
        PageSheet sheet = PageStyles::sheet(css);
        // The layout styles with a sheet what comes after it, the elements open around it too.
        _sheets = _sheets.largest(sheet.room);
        const quint64 selectors = _sheetWork.addSheet(sheet);
        for (Detail& detail : _details) {
            detail.selectors |= selectors;
        }
        _pendingSheets.push_back({_out.size(), std::move(sheet)});
    }

    // The style sheets go in where they stood, with the selectors the page can afford.
    [[nodiscard]] QString withSheets() const {
        if (_pendingSheets.empty()) {
            return _out;
        }
        const std::vector<qsizetype> kept = _sheetWork.keptSelectors(BoundedPage::kMaximumSelectorWork);
        QString page;
        page.reserve(_out.size());
        qsizetype from = 0;
        for (std::size_t i = 0; i < _pendingSheets.size(); ++i) {
            page += QStringView(_out).mid(from, _pendingSheets[i].at - from);
            page += _pendingSheets[i].sheet.text(kept[i]);
            from = _pendingSheets[i].at;
        }
        page += QStringView(_out).mid(from);
        return page;
    }

    [[nodiscard]] const VerticalRoom& room() const { return _details.empty() ? _root : _details.back().room; }
    // The line of text here, with what the page's style sheets may ask of it.
    [[nodiscard]] double line() const { return room().within(_sheets).line(); }

    // How much a character in a kept table costs the table's layout: twice as much in each table
    // nested deeper, where the tables around lay it out again.
    [[nodiscard]] qint64 textWeight() const { return _keptTables == 0 ? 0 : qint64(1) << (_keptTables - 1); }
    // A cell costs four times as much in each table nested deeper: the narrower its room, the more
    // often its content is laid out again to fit the columns around it.
    [[nodiscard]] qint64 cellWeight() const {
        return _keptTables == 0 ? 0 : qint64(1) << (2 * (_keptTables - 1));
    }

    // Copies text, a run at a time, giving a long run break opportunities, dropping marks past the
    // bound and counting what it asks of the layout.
    void text(QStringView text) {
        const double line = this->line();
        qsizetype copied = 0;
        qsizetype i = 0;
        const auto copyTo = [&](qsizetype end) {
            _out += text.mid(copied, end - copied);
            copied = end;
        };
        while (i < text.size() && !_full) {
            if (_keptTables > 0 && _tableWork > BoundedPage::kMaximumTableWork) {
                copyTo(i);
                leaveTable();
            }
            // What the text may still take: characters, lines, and the work of the table it is in.
            const qint64 weight = textWeight();
            const qsizetype characters = BoundedPage::kMaximumTextCharacters - _textCharacters;
            const qint64 lines = qint64((BoundedPage::kMaximumHeight - _height) / line);
            const qint64 work = weight == 0 ? std::numeric_limits<qint64>::max()
                                            : (BoundedPage::kMaximumTableWork - _tableWork) / weight + 1;
            qsizetype taken = 0;
            qint64 linesTaken = 0;
            while (i < text.size()) {
                if (taken >= characters || linesTaken >= lines) {
                    _full = true;
                    break;
                }
                if (taken >= work) {
                    break;
                }
                const QChar c = text[i];
                char32_t code = c.unicode();
                qsizetype length = 1;
                if (c == u'&') {
                    length = referenceLength(text.mid(i));
                    code = length > 1 ? referencedCode(text.mid(i, length)) : code;
                } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                    length = 2;
                    code = QChar::surrogateToUcs4(c, text[i + 1]);
                }
                if (mayBeMark(code) && QChar::isMark(code)) {
                    if (++_marks > BoundedPage::kMaximumMarks) {
                        copyTo(i);
                        copied = i + length;
                        i += length;
                        continue;
                    }
                } else {
                    _marks = 0;
                    if (breaksLine(code)) {
                        _word = 0;
                    } else if (++_word > BoundedPage::kWordCharacters) {
                        copyTo(i);
                        _out += QChar(kBreakOpportunity);
                        _word = 1;
                    }
                }
                // A run of spaces takes a line at most, a line end one more.
                const bool space = isSpace(code);
                linesTaken += !space || code == u'\n' || !_afterSpace ? 1 : 0;
                _afterSpace = space;
                _lineStarted = _lineStarted || !space;
                ++taken;
                i += length;
            }
            _textCharacters += taken;
            _blockCharacters += taken;
            _height += double(linesTaken) * line;
            _tableWork += taken * weight;
            _pageTableWork += taken * weight;
        }
        copyTo(std::min(i, text.size()));
    }

    // Only what is written ends a run: a tag left out is no break for the layout.
    void endRun() {
        _word = 0;
        _marks = 0;
    }

    // What is written next starts a block of the layout.
    void startBlock() {
        endRun();
        _lineStarted = false;
        _blockCharacters = 0;
    }

    // Counts an element written into the page, which costs `work` to build; false, the page full, once
    // building it would cost more than the page may.
    bool addElement(int work = 1) {
        if (_buildWork + work > BoundedPage::kMaximumBuildWork) {
            _full = true;
            return false;
        }
        _buildWork += work;
        ++_elements;
        return true;
    }

    // What building the element `tag` written here costs.
    [[nodiscard]] int buildWork(PageTag tag, const PageTagInfo& info) const {
        if (tag == PageTag::Img) {
            return BoundedPage::kPictureBuildWork;
        }
        if (info.kind != Kind::ListItem) {
            return 1;
        }
        const int list = innermost({PageTag::Ul, PageTag::Ol, PageTag::Dl, PageTag::Menu, PageTag::Dir});
        const bool numberedAsText = list >= 0 && _open[std::size_t(list)].id == int(PageTag::Ol) &&
                                    _open[std::size_t(list)].detail >= 0 &&
                                    _details[std::size_t(_open[std::size_t(list)].detail)].firstItem > 1;
        return numberedAsText ? BoundedPage::kNumberedItemBuildWork : BoundedPage::kListItemBuildWork;
    }

    // The layout reads a picture's block again from its start as it adds the picture: once the page's
    // pictures have cost that their bound, a picture that is not the first of its block starts one.
    void placePicture() {
        if (_blockCharacters > 0 && _pictureWork + _blockCharacters > BoundedPage::kMaximumPictureWork &&
            addElement()) {
            _out += u"<div></div>";
            _sheetWork.elementEnded(_sheetWork.mayMatch(PageTag::Div, {}, {}, {}), _keptDepth, takePlace(),
                                    1);
            startBlock();
        }
        _pictureWork += _blockCharacters;
        _blockCharacters += BoundedPage::kPictureCharacters;
    }

    // The layout's cost of adding an item to a list grows with the items before it: past its bound a
    // list goes on as a list of its own, what is open in it closed. The parts show as one list: no
    // margin between them, and the numbers of a part after the first go on from the part before
    // (PageDocument numbers them).
    void boundListItems(PageTag tag, const PageTagInfo& info) {
        const int list = innermost({PageTag::Ul, PageTag::Ol, PageTag::Dl, PageTag::Menu, PageTag::Dir});
        if (list < 0 || !_open[std::size_t(list)].kept || !keeps(tag, info) ||
            ++_details[std::size_t(_open[std::size_t(list)].detail)].items <=
                BoundedPage::kMaximumListItems) {
            return;
        }
        while (int(_open.size()) - 1 > list) {
            popEntry();
        }
        if (!addElement()) {
            return;
        }
        const Open& open = _open.back();
        Detail& detail = _details.back();
        rewrite(detail.startAt, detail.startLength, listPartStartTag(open, detail, true).text);
        writeEndTag(open);
        _sheetWork.elementEnded(detail.selectors, detail.depth, detail.place, 1);
        detail.firstItem += detail.items - 1;
        detail.items = 1;
        detail.children = 0;
        detail.place = takePlace(_details.size() - 1);
        detail.startAt = _out.size();
        const PageStartTag start = listPartStartTag(open, detail, false);
        detail.startLength = start.text.size();
        _out += start.text;
        _height += start.room.box + _sheets.box + 2 * kBlockBox;
        startBlock();
    }

    // The start tag of a part of a list split for its length, with `more` parts after it.
    [[nodiscard]] PageStartTag listPartStartTag(const Open& open, const Detail& detail, bool more) {
        QStringList joining;
        if (more) {
            joining.append(QStringLiteral("margin-bottom:0px"));
        }
        if (detail.firstItem > 1) {
            joining.append(
                QStringLiteral("margin-top:0px;-qt-list-number-prefix:'%1'").arg(detail.firstItem));
        }
        return _attributes.startTag(PageTag(open.id), open.name, detail.attributes, joining.join(u';'));
    }

    // Writes `text` in place of what was written at `at`, `length` long.
    void rewrite(qsizetype at, qsizetype length, const QString& text) {
        _out.replace(at, length, text);
        for (PendingSheet& sheet : _pendingSheets) {
            sheet.at += sheet.at > at ? text.size() - length : 0;
        }
    }

    // The place an element written now takes among its parent's children, or its parent's own, the
    // wider: how far the layout may look among siblings to match it. The parent is the last of the
    // first `kept` elements open that were kept.
    int takePlace(std::size_t kept) {
        if (kept == 0) {
            return _rootChildren++;
        }
        Detail& parent = _details[kept - 1];
        return std::max(parent.children++, parent.place);
    }
    int takePlace() { return takePlace(_details.size()); }

    // A separator of its own, for the cells and rows of a table left out.
    void separate(QStringView separator) {
        if (_lineStarted) {
            _out += separator;
            _lineStarted = false;
            endRun();
            _height += line();
            _tableWork += textWeight();
            _pageTableWork += textWeight();
        }
    }

    [[nodiscard]] int idOf(PageTag tag, QStringView name, bool adding) {
        if (tag != PageTag::Unknown) {
            return int(tag);
        }
        for (qsizetype i = 0; i < _unknownNames.size(); ++i) {
            if (_unknownNames.at(i).compare(name, Qt::CaseInsensitive) == 0) {
                return int(PageTag::Count) + int(i);
            }
        }
        if (!adding || _unknownNames.size() >= kMaximumUnknownNames || name.size() > 32) {
            return -1;
        }
        _unknownNames.append(name);
        return int(PageTag::Count) + int(_unknownNames.size() - 1);
    }

    [[nodiscard]] int innermost(std::initializer_list<PageTag> tags) const {
        int found = -1;
        for (const PageTag tag : tags) {
            found = std::max(found, _last[std::size_t(tag)]);
        }
        return found;
    }

    [[nodiscard]] const Open* innermostTable() const {
        const int table = _last[std::size_t(PageTag::Table)];
        return table < 0 ? nullptr : &_open[std::size_t(table)];
    }

    // The detail of the innermost table, while it is kept.
    [[nodiscard]] Detail* keptTable() {
        const Open* table = innermostTable();
        return table == nullptr || !table->kept ? nullptr : &_details[std::size_t(table->detail)];
    }

    void startTag(PageTag tag, QStringView name, QStringView attributes) {
        const PageTagInfo& info = pageTagInfo(tag);
        const int id = idOf(tag, name, true);
        if (info.isDropped || id < 0) {
            return;
        }
        closeImplied(tag, info);
        if (info.kind == Kind::ListItem) {
            boundListItems(tag, info);
        }
        if (const Detail* table = keptTable();
            info.kind == Kind::Cell && table != nullptr && table->rowCells >= BoundedPage::kMaximumRowCells) {
            leaveTable();
        }
        const bool kept = keeps(tag, info);
        const int elementsBefore = _elements;
        if (_full || (kept && !addElement(buildWork(tag, info)))) {
            return;
        }
        Detail* table = keptTable();
        if (tag == PageTag::Tr && table != nullptr) {
            table->rowCells = 0;
        }
        if (info.kind == Kind::Cell && table != nullptr) {
            ++table->rowCells;
        }
        // A row of a table left out becomes a block of its own, where the nesting allows.
        const bool rowAsBlock = !kept && tag == PageTag::Tr && _keptDepth < BoundedPage::kMaximumDepth &&
                                _buildWork < BoundedPage::kMaximumBuildWork;
        quint64 selectors = 0;
        int place = 0;
        if (rowAsBlock) {
            addElement();
            place = takePlace();
            selectors = _sheetWork.mayMatch(PageTag::Div, {}, {}, {});
            _out += u"<div>";
            _height += kBlockBox;
            startBlock();
        } else if (!kept) {
            separateLeftOut(tag, info);
        }
        VerticalRoom room = this->room();
        PageStartTag start;
        qsizetype startAt = 0;
        if (kept) {
            if (tag == PageTag::Img) {
                placePicture();
            }
            place = takePlace();
            start = _attributes.startTag(tag, name, attributes);
            startAt = _out.size();
            _out += start.text;
            selectors = _sheetWork.mayMatch(tag, name, start.id, start.classes);
            room = start.room.within(room);
            _height += start.room.box + _sheets.box + (info.isBlock ? kBlockBox : 0) +
                       (info.kind == Kind::Cell && table != nullptr ? table->cellBox : 0);
            if (tag == PageTag::Br) {
                _height += room.within(_sheets).line();
            }
            if (info.kind == Kind::Cell) {
                _tableWork += BoundedPage::kCellWork * cellWeight() * start.cells;
                _pageTableWork += BoundedPage::kCellWork * cellWeight() * start.cells;
            }
            if (info.isBlock) {
                startBlock();
            }
            if (tag == PageTag::Br) {
                _lineStarted = false;
            }
            if (tag == PageTag::Br || tag == PageTag::Img) {
                endRun();
            }
        }
        if (info.isVoid) {
            if (kept) {
                _sheetWork.elementEnded(selectors, _keptDepth, place, 1);
            }
            _full = _height > BoundedPage::kMaximumHeight;
            return;
        }
        push({id, name, info.kind, kept || rowAsBlock, info.isBlock, rowAsBlock},
             kept || rowAsBlock ? std::optional<Detail>({.room = room,
                                                         .cellBox = start.cellBox,
                                                         .attributes = attributes,
                                                         .startAt = startAt,
                                                         .startLength = start.text.size(),
                                                         .selectors = selectors,
                                                         .depth = _keptDepth,
                                                         .place = place,
                                                         .elementsBefore = elementsBefore})
                                : std::nullopt);
        _full = _height > BoundedPage::kMaximumHeight;
        if (_tableWork > BoundedPage::kMaximumTableWork ||
            _pageTableWork > BoundedPage::kMaximumPageTableWork) {
            leaveTable();
        }
    }

    // Start tags that end open elements, as in a browser.
    void closeImplied(PageTag tag, const PageTagInfo& info) {
        if (info.endsParagraph) {
            closeOpen({PageTag::P}, {PageTag::Table, PageTag::Td, PageTag::Th, PageTag::Caption});
        }
        switch (tag) {
        case PageTag::Li:
            closeOpen({PageTag::Li}, {PageTag::Ul, PageTag::Ol, PageTag::Menu, PageTag::Dir, PageTag::Table,
                                      PageTag::Td, PageTag::Th});
            break;
        case PageTag::Dt:
        case PageTag::Dd:
            closeOpen({PageTag::Dt, PageTag::Dd}, {PageTag::Dl, PageTag::Table, PageTag::Td, PageTag::Th});
            break;
        case PageTag::Td:
        case PageTag::Th:
            closeOpen({PageTag::Td, PageTag::Th}, {PageTag::Tr, PageTag::Table});
            break;
        case PageTag::Tr:
            closeOpen({PageTag::Tr}, {PageTag::Table, PageTag::Thead, PageTag::Tbody, PageTag::Tfoot});
            break;
        case PageTag::Thead:
        case PageTag::Tbody:
        case PageTag::Tfoot:
            closeOpen({PageTag::Thead, PageTag::Tbody, PageTag::Tfoot}, {PageTag::Table});
            break;
        default:
            break;
        }
    }

    // What a table left out keeps of its shape: a line per row, a space between cells.
    void separateLeftOut(PageTag tag, const PageTagInfo& info) {
        if (tag == PageTag::Table || tag == PageTag::Tr) {
            separate(u"<br>");
        } else if (info.kind == Kind::Cell) {
            separate(u" ");
        }
    }

    [[nodiscard]] bool keeps(PageTag tag, const PageTagInfo& info) {
        // Pictures, line breaks and rules hold nothing and nest nothing.
        if (tag == PageTag::Br || tag == PageTag::Img || tag == PageTag::Hr) {
            return true;
        }
        if (info.isVoid || _keptDepth >= BoundedPage::kMaximumDepth) {
            return false;
        }
        switch (info.kind) {
        case Kind::Table:
            return _keptTables < BoundedPage::kMaximumTableDepth && _leftTables == 0 &&
                   _pageTableWork <= BoundedPage::kMaximumPageTableWork;
        case Kind::TablePart:
        case Kind::Cell:
            return keptTable() != nullptr;
        case Kind::List:
            return _keptLists < BoundedPage::kMaximumListDepth;
        case Kind::ListItem: {
            const int list = innermost({PageTag::Ul, PageTag::Ol, PageTag::Dl, PageTag::Menu, PageTag::Dir});
            return list < 0 || _open[std::size_t(list)].kept;
        }
        case Kind::Other:
            break;
        }
        return true;
    }

    void push(Open open, const std::optional<Detail>& detail) {
        if (!detail && !_open.empty()) {
            Open& top = _open.back();
            if (top.id == open.id && top.detail < 0) {
                ++top.count;
                return;
            }
        }
        const int index = int(_open.size());
        open.previous = _last[std::size_t(open.id)];
        if (detail) {
            open.detail = int(_details.size());
            _details.push_back(*detail);
        }
        _open.push_back(open);
        _last[std::size_t(open.id)] = index;
        if (!open.kept) {
            return;
        }
        ++_keptDepth;
        if (open.kind == Kind::Table && _keptTables++ == 0) {
            _outermostTable = index;
            _tableWork = 0;
        }
        _keptLists += open.kind == Kind::List ? 1 : 0;
    }

    // Ends the innermost open element of `names` unless one of `boundaries` is open inside it.
    void closeOpen(std::initializer_list<PageTag> names, std::initializer_list<PageTag> boundaries) {
        const int open = innermost(names);
        if (open >= 0 && open > innermost(boundaries)) {
            close(open);
        }
    }

    // An end tag closes its element and what is open inside it, never across a table or a table cell
    // that is not its own.
    void endTag(PageTag tag, QStringView name) {
        const int id = idOf(tag, name, false);
        if (id < 0 || pageTagInfo(tag).isVoid) {
            return;
        }
        const int open = _last[std::size_t(id)];
        const Kind kind = pageTagInfo(tag).kind;
        const bool ofTable = kind == Kind::Table || kind == Kind::TablePart || kind == Kind::Cell;
        const int boundary =
            ofTable ? innermost({PageTag::Table}) : innermost({PageTag::Table, PageTag::Td, PageTag::Th});
        if (open >= 0 && open >= boundary) {
            close(open);
        }
    }

    // Closes the innermost element of the entry at `index`, and what is open inside it.
    void close(int index) {
        while (int(_open.size()) - 1 > index) {
            popEntry();
        }
        if (_open.back().count > 1) {
            --_open.back().count;
        } else {
            popEntry();
        }
    }

    void popEntry() {
        const Open open = _open.back();
        _open.pop_back();
        _last[std::size_t(open.id)] = open.previous;
        _leftTables -= open.left ? 1 : 0;
        if (open.detail >= 0) {
            const Detail& detail = _details.back();
            _sheetWork.elementEnded(detail.selectors, detail.depth, detail.place,
                                    _elements - detail.elementsBefore);
            _details.pop_back();
        }
        if (!open.kept) {
            if (open.kind == Kind::Table) {
                separate(u"<br>");
            }
            return;
        }
        writeEnd(open);
        if (open.kind == Kind::Table && --_keptTables == 0) {
            _outermostTable = -1;
        }
    }

    void writeEndTag(const Open& open) {
        _out += u"</";
        if (open.asBlock) {
            _out += u"div";
        } else {
            _out += open.id < int(PageTag::Count) ? pageTagInfo(PageTag(open.id)).name : open.name;
        }
        _out += u'>';
    }

    void writeEnd(const Open& open) {
        writeEndTag(open);
        --_keptDepth;
        _keptLists -= open.kind == Kind::List ? 1 : 0;
        if (open.isBlock) {
            startBlock();
        }
    }

    // Once a table costs the layout too much, what is left of it runs on after it: the table and all
    // that is open in it are closed, and left out from then on, tables in it too.
    void leaveTable() {
        if (_outermostTable < 0) {
            return;
        }
        for (auto open = _open.rbegin(); open != _open.rend() - _outermostTable; ++open) {
            if (open->kept) {
                writeEnd(*open);
                open->kept = false;
            }
        }
        _open[std::size_t(_outermostTable)].left = true;
        ++_leftTables;
        _keptTables = 0;
        _outermostTable = -1;
        _tableWork = 0;
    }

    QStringView _html;
    std::stop_token _stop;
    VerticalRoom _sheets; // what the page's style sheets read so far may ask of an element
    VerticalRoom _root;
    QString _out;
    std::vector<Open> _open;
    std::vector<Detail> _details; // of the entries that have one, in their order
    std::vector<int> _last;       // per element name: the innermost open one, or -1
    QList<QStringView> _unknownNames;
    int _keptDepth = 0;
    int _keptTables = 0;
    int _keptLists = 0;
    int _outermostTable = -1;
    int _leftTables = 0;            // tables open whose rest runs on after them: no table in them is kept
    int _elements = 0;              // written into the page
    int _buildWork = 0;             // what building them costs
    int _rootChildren = 0;          // elements written outside any other
    int _word = 0;                  // characters since the last break opportunity
    int _marks = 0;                 // marks since the last character that is none
    qsizetype _blockCharacters = 0; // written since the layout's current block started
    qint64 _pictureWork = 0;        // characters the layout reads again for the pictures so far
    PageSheetWork _sheetWork;
    PageAttributes _attributes;
    std::vector<PendingSheet> _pendingSheets;
    qsizetype _textCharacters = 0;
    qint64 _tableWork = 0; // of the outermost table kept
    qint64 _pageTableWork = 0;
    double _height = 0;
    bool _afterSpace = false;
    bool _lineStarted = false;
    bool _full = false;
};

} // namespace

QString BoundedPage::from(const QString& html) {
    return from(html, std::stop_token()).value_or(QString());
}

std::optional<QString> BoundedPage::from(QStringView html, const std::stop_token& stop) {
    return Bounder(html, stop).run();
}

} // namespace ui

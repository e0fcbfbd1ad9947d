#include "platform/ui/page/page_document.h"

#include "platform/ui/page/bounded_page.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <algorithm>
#include <optional>
#include <utility>

namespace ui {

namespace {

// A block's text within the page's raw text, which costs one copy for the whole page where
// QTextBlock::text() and QTextFragment::text() copy each.
QStringView textOf(QStringView pageText, const QTextBlock& block) {
    return pageText.mid(block.position(), block.length() - 1);
}

bool holdsPicture(const QTextBlock& block) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        if (fragment.fragment().charFormat().isImageFormat()) {
            return true;
        }
    }
    return false;
}

// The tallest text line of the block at its own line height, pictures left out.
qreal textLineHeight(const QTextBlock& block) {
    qreal height = 0;
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QTextCharFormat format = fragment.fragment().charFormat();
        if (!format.isImageFormat()) {
            height = std::max(height, QFontMetricsF(format.font()).height());
        }
    }
    const QTextBlockFormat format = block.blockFormat();
    return format.lineHeightType() == QTextBlockFormat::FixedHeight ? format.lineHeight()
                                                                    : height * format.lineHeight() / 100;
}

// A line height set by the page (CSS line-height: 1.5, or 20px) scales or fixes every line of its
// paragraph, a picture's line too, which leaves a band of half a picture above it or draws it over
// its neighbours. As in a browser, a picture's line is as tall as the picture: the height stays a
// minimum for the text lines.
void keepLineHeightForText(QTextCursor& cursor, const QTextBlock& block) {
    QTextBlockFormat format = block.blockFormat();
    const auto type = QTextBlockFormat::LineHeightTypes(format.lineHeightType());
    if (type != QTextBlockFormat::ProportionalHeight && type != QTextBlockFormat::FixedHeight) {
        return;
    }
    format.setLineHeight(textLineHeight(block), QTextBlockFormat::MinimumHeight);
    cursor.setPosition(block.position());
    cursor.setBlockFormat(format);
}

// A page's pictures flow with its text, a row of icons in a row. The text engine gives a line the
// height of a picture that did not fit on it and went on to the next line: the text before a page's
// photo would stand in a band as tall as the photo. A picture that does not start a line stands after
// a break of its own, which the view makes a line's end for good where the layout puts the picture on
// the next line (PageDocument::endLinesBeforeWrappedPictures). Laying out a paragraph costs more than
// its pictures' count: every kPicturesPerBlock pictures start a paragraph of their own (one of its list
// item excepted), joined to the one before without a margin, so that the sizes that come in lay out
// again a bounded paragraph at a time; a row holds fewer.
//
// Qt's HTML import makes each picture an object of the document, a frame of its own, and its layout
// places a picture of no width (one whose size has not come, or that failed) as that frame floating,
// in a list of floats it walks for every line and every float: a page of thousands of such pictures
// took seconds. A page's pictures never float: each is put back as a plain character of its format.
constexpr int kPicturesPerBlock = 64;
// The break before a picture, no wider than nothing; the one character the view puts a line's end in
// place of, which leaves every position of the page where it was. Such a line's end is marked apart
// from the page's own.
constexpr QChar kPictureBreak(0x200B);
constexpr int kPictureLineEnd = QTextFormat::UserProperty + 1;
// Room to spare, in points, for a picture to be taken back onto the line before: a picture that just
// fits stays where it is rather than going back and forth as the page is laid out again.
constexpr qreal kFitting = 1;

// The break's format: the font's own glyphs may have none for it, and the shaper draws it as nothing.
QTextCharFormat pictureBreakFormat(bool lineEnd) {
    QTextCharFormat format;
    format.setFontStyleStrategy(QFont::PreferDefault);
    if (lineEnd) {
        format.setProperty(kPictureLineEnd, true);
    }
    return format;
}

struct Picture {
    int position;
    QTextCharFormat format;
};

void placePictures(QTextCursor& cursor, const QTextBlock& block) {
    QList<Picture> pictures;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (const QTextCharFormat format = fragment.charFormat(); format.isImageFormat()) {
            for (int offset = 0; offset < fragment.length(); ++offset) {
                pictures.append({fragment.position() + offset, format});
            }
        }
    }
    const QString text = block.text();
    const bool splits = block.textList() == nullptr && pictures.size() > kPicturesPerBlock;
    const QTextBlockFormat format = block.blockFormat();
    QTextBlockFormat continued = format;
    continued.setTopMargin(0);
    continued.setTextIndent(0);
    const QTextCharFormat breakFormat = pictureBreakFormat(false);
    // From the end, so that each insertion leaves the positions before it as they are.
    for (qsizetype index = pictures.size() - 1; index >= 0; --index) {
        const auto& [position, pictureFormat] = pictures[index];
        // Inserted text takes no object of the document.
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), pictureFormat);
        cursor.setPosition(position);
        if (splits && index > 0 && index % kPicturesPerBlock == 0) {
            cursor.insertBlock(continued, QTextCharFormat());
            // The last part keeps the paragraph's margin below; the parts before it join the next.
            continued.setBottomMargin(0);
            continue;
        }
        const int inBlock = position - block.position();
        if (inBlock > 0 && text.at(inBlock - 1) != QChar::LineSeparator) {
            cursor.insertText(QString(kPictureBreak), breakFormat);
        }
    }
    if (splits) {
        QTextBlockFormat first = format;
        first.setBottomMargin(0);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(first);
    }
}

// Writes `character` at the positions `at`, each one of the page's breaks before a picture, in one edit
// (the layout moves what follows once), and lays out what it changed.
void writeAt(QTextDocument* page, const QList<int>& at, QChar character) {
    if (at.isEmpty()) {
        return;
    }
    const QTextCharFormat format = pictureBreakFormat(character == QChar::LineSeparator);
    QTextCursor cursor(page);
    cursor.beginEditBlock();
    for (const int position : at) {
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.insertText(QString(character), format);
    }
    cursor.endEditBlock();
    (void)page->documentLayout()->blockBoundingRect(page->findBlock(at.last()));
}

// From the last block up, so that what is inserted leaves the blocks not yet seen where the page's raw
// `text` has them. A picture stands in the text as an object replacement character.
void fitLinesToPictures(QTextDocument* document, QStringView text) {
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (QTextBlock block = document->lastBlock(); block.isValid(); block = block.previous()) {
        if (textOf(text, block).contains(QChar::ObjectReplacementCharacter) && holdsPicture(block)) {
            keepLineHeightForText(cursor, block);
            placePictures(cursor, block);
        }
    }
    cursor.endEditBlock();
}

// Text that the shaper gives the same glyphs and advances as the plain glyph lookup: the CJK scripts,
// their punctuation and full-width signs, ASCII digits and spaces. Letters of other scripts, marks,
// ASCII punctuation and characters beyond the basic plane (emoji) can take ligatures, kerning or
// mark placement, so they keep the shaper.
bool shapingChangesNothing(QStringView text) {
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // Most of such a page: the common ideographs, found without looking up their script.
        if (code >= 0x4E00 && code <= 0x9FFF) {
            continue;
        }
        const bool cjkMark =
            !c.isLetter() && ((code >= 0x3000 && code <= 0x303F) || (code >= 0xFF00 && code <= 0xFFEF));
        if (cjkMark || (code >= u'0' && code <= u'9') || c.isSpace()) {
            continue;
        }
        switch (c.script()) {
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
        case QChar::Script_Bopomofo:
        case QChar::Script_Hangul:
            continue;
        default:
            return false;
        }
    }
    return true;
}

// Shaping is most of the cost of laying out a long Chinese page; text it changes nothing in skips
// it. The page's default font skips it, so that a page of such text is left as it is, and what
// needs the shaper gets it back: the fragments it changes and the markers of numbered lists. The
// fragments are found first, in the page's raw `text`: setting a format can merge them.
void spareShaping(QTextDocument* document, QStringView text) {
    QFont unshapedFont = document->defaultFont();
    unshapedFont.setStyleStrategy(QFont::PreferNoShaping);
    document->setDefaultFont(unshapedFont);
    QList<std::pair<int, int>> shapedRanges;
    QList<int> listBlocks;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.textList() != nullptr) {
            listBlocks.append(block.position());
        }
        if (shapingChangesNothing(textOf(text, block))) {
            continue;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat() &&
                !shapingChangesNothing(text.mid(fragment.position(), fragment.length()))) {
                shapedRanges.append({fragment.position(), fragment.position() + fragment.length()});
            }
        }
    }
    if (shapedRanges.isEmpty() && listBlocks.isEmpty()) {
        return;
    }
    QTextCharFormat shaped;
    shaped.setFontStyleStrategy(QFont::PreferDefault);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (const auto& [start, end] : std::as_const(shapedRanges)) {
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(shaped);
    }
    for (const int position : std::as_const(listBlocks)) {
        cursor.setPosition(position);
        cursor.mergeBlockCharFormat(shaped);
    }
    cursor.endEditBlock();
}

// The marker text of item `number` of a numbered list of `style`, as the layout writes it.
QString listMarker(int style, int number) {
    constexpr int kMostLetters = 18278; // "zzz"; the layout writes numbers past it
    constexpr int kMostRoman = 4999;
    switch (style) {
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha: {
        if (number > kMostLetters) {
            break;
        }
        const char16_t first = style == QTextListFormat::ListLowerAlpha ? u'a' : u'A';
        QString letters;
        for (int rest = number; rest > 0; rest /= 26) {
            --rest;
            letters.prepend(QChar(char16_t(first + rest % 26)));
        }
        return letters + u'.';
    }
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman: {
        if (number > kMostRoman) {
            return QStringLiteral("?.");
        }
        static constexpr std::pair<int, const char*> kNumerals[]{
            {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
            {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
        QString roman;
        int rest = number;
        for (const auto& [value, numeral] : kNumerals) {
            for (; rest >= value; rest -= value) {
                roman += QLatin1StringView(numeral);
            }
        }
        return (style == QTextListFormat::ListUpperRoman ? roman.toUpper() : roman) + u'.';
    }
    default:
        break;
    }
    return QString::number(number) + u'.';
}

bool isNumbered(int style) {
    return style == QTextListFormat::ListDecimal || style == QTextListFormat::ListLowerAlpha ||
           style == QTextListFormat::ListUpperAlpha || style == QTextListFormat::ListLowerRoman ||
           style == QTextListFormat::ListUpperRoman;
}

// An item's number as text at its start, standing out to its left where the layout would draw its
// marker, which it takes the place of.
void writeNumber(QTextCursor& cursor, const QTextBlock& item, int listStyle, int number) {
    QTextBlockFormat format = item.blockFormat();
    const int style =
        format.hasProperty(QTextFormat::ListStyle) ? format.intProperty(QTextFormat::ListStyle) : listStyle;
    if (!isNumbered(style)) {
        return;
    }
    const QTextCharFormat charFormat = item.charFormat();
    const QString marker = listMarker(style, number) + u' ';
    const QFontMetricsF metrics(charFormat.font().resolve(item.document()->defaultFont()));
    format.setProperty(QTextFormat::ListStyle, QTextListFormat::ListStyleUndefined);
    format.setTextIndent(format.textIndent() - metrics.horizontalAdvance(marker));
    cursor.setPosition(item.position());
    cursor.setBlockFormat(format);
    cursor.insertText(marker, charFormat);
}

// The layout numbers a list's items from 1: the parts after the first of a list split for its length
// (BoundedPage), which carry the number of their first item as their number prefix, take their numbers
// as text.
void numberSplitLists(QTextDocument* document) {
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextList* list = block.textList();
        if (list == nullptr || list->format().numberPrefix().isEmpty()) {
            continue;
        }
        QTextListFormat format = list->format();
        const int first = format.numberPrefix().toInt();
        format.clearProperty(QTextFormat::ListNumberPrefix);
        list->setFormat(format);
        for (int item = 0; item < list->count(); ++item) {
            writeNumber(cursor, list->item(item), format.style(), first + item);
        }
    }
    cursor.endEditBlock();
}

// Qt's own loader would read a resource's URL as a local file.
class ResourcelessDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int /*type*/, const QUrl& /*name*/) override { return {}; }
};

} // namespace

void PageDocument::endLinesBeforeWrappedPictures(QTextDocument* page, int from, int to) {
    const QTextBlock first = page->findBlock(from);
    const auto blocks = [&first, to](const auto& each) {
        for (QTextBlock block = first; block.isValid() && block.position() < to; block = block.next()) {
            if (block.layout() != nullptr && block.layout()->lineCount() > 1 && holdsPicture(block)) {
                each(block, *block.layout());
            }
        }
    };
    // A line end put in for the sizes the pictures had then is a break again where the picture after
    // it now fits on its line: a picture that came in wider than it was held leaves room.
    QList<int> fitting;
    blocks([&fitting](const QTextBlock& block, const QTextLayout& layout) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().hasProperty(kPictureLineEnd)) {
                continue;
            }
            for (int at = fragment.position() - block.position();
                 at < fragment.position() + fragment.length() - block.position(); ++at) {
                const QTextLine line = layout.lineForTextPosition(at);
                const QTextLine next = layout.lineAt(line.lineNumber() + 1);
                if (next.isValid() &&
                    line.naturalTextWidth() + next.cursorToX(at + 2) - next.cursorToX(at + 1) + kFitting <=
                        line.width()) {
                    fitting.append(block.position() + at);
                }
            }
        }
    });
    writeAt(page, fitting, kPictureBreak);
    QList<int> wraps;
    blocks([&wraps](const QTextBlock& block, const QTextLayout& layout) {
        const QString text = block.text();
        for (int line = 1; line < layout.lineCount(); ++line) {
            const int start = layout.lineAt(line).textStart();
            if (start > 0 && start < text.size() && text.at(start) == QChar::ObjectReplacementCharacter &&
                text.at(start - 1) == kPictureBreak) {
                wraps.append(block.position() + start - 1);
            }
        }
    });
    writeAt(page, wraps, QChar::LineSeparator);
}

std::unique_ptr<QTextDocument> PageDocument::build(const QByteArray& body, const QUrl& base,
                                                   const QFont& font, const std::stop_token& stop) {
    QStringDecoder decoder = QStringDecoder::decoderForHtml(body);
    const QString html = decoder.isValid() ? decoder.decode(body) : QString::fromUtf8(body);
    const std::optional<QString> bounded = BoundedPage::from(html, stop);
    if (!bounded) {
        return nullptr;
    }
    auto document = std::make_unique<ResourcelessDocument>();
    document->setUndoRedoEnabled(false);
    // A zero page size holds the layout back until the browser sets its width.
    document->setPageSize({0, 0});
    document->setDefaultFont(font);
    document->setBaseUrl(base);
    document->setHtml(*bounded);
    if (stop.stop_requested()) {
        return nullptr;
    }
    numberSplitLists(document.get());
    // One copy of the raw text serves both: sparing shaping changes formats only, and lines are fitted
    // from the last block up.
    const QString text = document->toRawText();
    spareShaping(document.get(), text);
    fitLinesToPictures(document.get(), text);
    return document;
}

} // namespace ui

/*
 * Encodes review text by turning each grapheme found in the merged encode table into an escape,
 * and decodes by scanning graphemes for escape characters. Decoding looks each captured name up in
 * the decode table chosen by its leading letters. One private scanner serves both decodeString and
 * namesOnlyEmoji, so the two always agree on what counts as a known escape. Every table lookup
 * reads its plist from the resources again; nothing is cached between calls.
 */
#include "reviews/emoji.h"

#include "platform/foundation/property_list.h"
#include "platform/foundation/values.h"
#include "reviews/emoji_tables.h"

#include <QFile>
#include <QTextBoundaryFinder>
#include <QVariantMap>

namespace {

constexpr qsizetype kShortestName = 3;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;

QVariantMap tableNamed(const QString& name) {
    QFile file(QStringLiteral(":/emoji/%1.plist").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return foundation::PropertyList::dictionaryFromData(file.readAll()).value_or(QVariantMap());
}

// The decode table of a name's family, by its leading letters; empty for no family.
QString decodeTableOf(const QString& name) {
    // The two-letter prefixes are tested before their one-letter ones, or "fl" names would fall
    // into the face table and "st" names into the symbol table.
    if (name.startsWith(QLatin1String("fl"))) {
        return QStringLiteral("EmojiFlower");
    }
    if (name.startsWith(QLatin1Char('f'))) {
        return QStringLiteral("EmojiFace");
    }
    if (name.startsWith(QLatin1String("st"))) {
        return QStringLiteral("EmojiStatus");
    }
    if (name.startsWith(QLatin1Char('s'))) {
        return QStringLiteral("EmojiSymbol");
    }
    if (name.startsWith(QLatin1Char('m'))) {
        return QStringLiteral("EmojiMeal");
    }
    return {};
}

// The text's user-perceived characters, in order.
QStringList composedSequences(const QString& text) {
    QStringList sequences;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // Under the Unicode grapheme rules a control character always stands alone, so U+0002 and
    // U+0003 arrive as whole sequences and can be compared directly.
    while (finder.toNextBoundary() != -1) {
        sequences.append(text.mid(start, finder.position() - start));
        start = finder.position();
    }
    return sequences;
}

// decodeString, telling through `allKnown` (when given) whether every escape closed and named an
// emoji.
QString decodeReportingUnknownEscapes(const QString& text, bool* allKnown) {
    const QString start(QChar{Emoji::kEscapeStart});
    const QString end(QChar{Emoji::kEscapeEnd});
    const auto unknown = [allKnown] {
        if (allKnown) {
            *allKnown = false;
        }
    };
    bool capturing = false;
    QString name;
    QString decoded;
    for (const QString& sequence : composedSequences(text)) {
        // A closing mark with no open escape adds the empty name and so just disappears. Trace for
        // U+0002, "zz", U+0003: "zz" is shorter than 3, decodeEmojiString gives an empty text,
        // allKnown turns false and "zz" is kept as plain text.
        if (sequence == end) {
            // An escape that names no emoji keeps its text, never its escape characters.
            const QString emoji = capturing ? EmojiString::decodeEmojiString(name) : QString();
            if (capturing && emoji.isEmpty()) {
                unknown();
            }
            decoded += emoji.isEmpty() ? name : emoji;
            capturing = false;
            name.clear();
        } else if (sequence == start) {
            capturing = true;
        } else if (capturing) {
            // A second U+0002 inside an open escape does not reset the name, so the text before it
            // stays part of the captured name.
            name += sequence;
        } else {
            decoded += sequence;
        }
    }
    // An escape left open, as in "ab", U+0002, "cd", counts as unknown, and the return below gives
    // "abcd".
    if (capturing) {
        unknown();
    }
    return decoded + name;
}

} // namespace

QString Emoji::emojiWithCode(qint32 code) {
    // Null, rather than a replacement character, lets callers test the result with isEmpty;
    // surrogates are refused because fromUcs4 would otherwise build a lone half of a pair.
    if (code <= 0 || static_cast<char32_t>(code) > kLastCodePoint ||
        (static_cast<char32_t>(code) >= kFirstSurrogate && static_cast<char32_t>(code) <= kLastSurrogate)) {
        return {};
    }
    const char32_t character = static_cast<char32_t>(code);
    return QString::fromUcs4(&character, 1);
}

QStringList Emoji::allEmoji() {
    const Table dictionary = EmojiString::encodeDictionary();
    return EmojiEmoticons::allEmoticonsInDict(dictionary) +
           EmojiPictographs::allPictographsInDict(dictionary) +
           EmojiTransport::allTransportInDict(dictionary) + EmojiMapSymbols::allMapSymbolsInDict(dictionary);
}

QStringList Emoji::emojiOfRunsInDictionary(std::span<const CodeRun> runs, const Table& dictionary) {
    QStringList found;
    for (const CodeRun& run : runs) {
        for (char32_t code = run.first; code <= run.last; ++code) {
            const QString emoji = emojiWithCode(static_cast<qint32>(code));
            if (dictionary.contains(emoji)) {
                found.append(emoji);
            }
        }
    }
    return found;
}

namespace EmojiString {

QString encodeString(const QString& text) {
    QString plain = text;
    // Stripping happens before the lookup, so an escape character the user typed can never open or
    // close an escape in the result.
    plain.remove(QChar(Emoji::kEscapeStart)).remove(QChar(Emoji::kEscapeEnd));
    const Emoji::Table dictionary = encodeDictionary();
    QString encoded;
    for (const QString& sequence : composedSequences(plain)) {
        const auto name = dictionary.constFind(sequence);
        encoded += name == dictionary.cend() ? sequence : encodeEmojiString(*name);
    }
    return encoded;
}

QString decodeString(const QString& text) {
    return decodeReportingUnknownEscapes(text, nullptr);
}

bool namesOnlyEmoji(const QString& text) {
    bool allKnown = true;
    decodeReportingUnknownEscapes(text, &allKnown);
    return allKnown;
}

QString decodeEmojiString(const QString& name) {
    if (name.size() < kShortestName) {
        return QStringLiteral("");
    }
    const QString table = decodeTableOf(name);
    if (table.isEmpty()) {
        return {};
    }
    // The code is whatever integerValue reads from the table entry, and emojiWithCode then rejects
    // any value that is not a Unicode scalar value.
    return Emoji::emojiWithCode(static_cast<qint32>(foundation::integerValue(tableNamed(table).value(name))));
}

Emoji::Table encodeDictionary() {
    Emoji::Table merged;
    for (const char* family : {"Face", "Flower", "Status", "Symbol", "Meal"}) {
        const QVariantMap table = tableNamed(QStringLiteral("ToEmoji") + QLatin1String(family));
        for (auto entry = table.cbegin(); entry != table.cend(); ++entry) {
            merged.insert(entry.key(), foundation::textOf(entry.value()));
        }
    }
    return merged;
}

QString encodeEmojiString(const QString& name) {
    return QChar(Emoji::kEscapeStart) + name + QChar(Emoji::kEscapeEnd);
}

} // namespace EmojiString

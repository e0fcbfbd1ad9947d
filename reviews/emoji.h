#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <span>

// Review text travels with every known emoji replaced by an escape: U+0002, the emoji's escape
// name, U+0003. The tables live in the resources' emoji/ folder: five encode tables
// ("ToEmoji<Family>": emoji -> name) and five decode tables ("Emoji<Family>": name -> code point);
// they are read on every call.
class Emoji {
public:
    // Emoji -> escape name.
    using Table = QHash<QString, QString>;
    // An inclusive run of code points.
    struct CodeRun {
        char32_t first;
        char32_t last;
    };

    static constexpr char16_t kEscapeStart = 0x0002;
    static constexpr char16_t kEscapeEnd = 0x0003;

    // The one character of `code`, or a null text when `code` is no Unicode scalar value (0,
    // negative, a surrogate or above U+10FFFF).
    [[nodiscard]] static QString emojiWithCode(qint32 code);
    // The emoji of the four category tables that the merged encode table knows, in table order.
    [[nodiscard]] static QStringList allEmoji();
    // The emoji of the runs, in order, that are keys of `dictionary`.
    [[nodiscard]] static QStringList emojiOfRunsInDictionary(std::span<const CodeRun> runs,
                                                             const Table& dictionary);
};

// The escape codec over texts.
namespace EmojiString {

// The text with every key of the merged encode table replaced by its escape. U+0002 and U+0003
// in the text are dropped first, so that the user's text cannot forge or break an escape.
[[nodiscard]] QString encodeString(const QString& text);
// The text with every escape replaced by its emoji. An escape that names no emoji, and an escape
// left open at the end, leave their name's text; U+0002 and U+0003 never remain.
[[nodiscard]] QString decodeString(const QString& text);
// True when every escape in the text closes and names an emoji.
[[nodiscard]] bool namesOnlyEmoji(const QString& text);
// The emoji of one escape name: empty for a name shorter than 3 UTF-16 units, null for a name
// that no decode table holds.
[[nodiscard]] QString decodeEmojiString(const QString& name);
// The five encode tables merged in the order Face, Flower, Status, Symbol, Meal (a later table
// wins); a table that cannot be read adds nothing.
[[nodiscard]] Emoji::Table encodeDictionary();
// U+0002, the name, U+0003.
[[nodiscard]] QString encodeEmojiString(const QString& name);

} // namespace EmojiString

/*
 * Checks the emoji codec and its tables. encodeString replaces each emoji the tables hold with its
 * name between U+0002 and U+0003, and drops those two characters when they are typed. decodeString
 * turns known names back into emoji and keeps the bare text of anything else. namesOnlyEmoji
 * reports whether every escape closes on a known name. The table tests check that each entry
 * round-trips and that the category lists return only characters the given dictionary holds.
 */
#include "reviews/emoji.h"
#include "reviews/emoji_tables.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

const QString kStart(QChar(0x0002));
const QString kEnd(QChar(0x0003));

// Builds an escape as it appears on the wire, e.g. escape("statusRocket") is U+0002 statusRocket
// U+0003.
QString escape(const char* name) {
    return kStart + QLatin1String(name) + kEnd;
}

// The source literals are UTF-8, so emoji and Chinese text go through fromUtf8.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

struct CodecCase {
    const char* label;
    QString text;
    QString encoded;
};

// One entry of every table, plain and mixed texts, surrogate pairs the tables do not hold, and
// characters the platform joins into one user-perceived character.
TEST(EmojiCodec, EncodesKnownEmojiAndGivesTheTextBack) {
    const CodecCase cases[] = {
        {"empty", "", ""},
        {"ascii", "Nice place, 10/10 & 100%", "Nice place, 10/10 & 100%"},
        {"chinese", u("毛肚很新鲜"), u("毛肚很新鲜")},
        {"face", u("😀"), escape("faceGrinningFace")},
        {"flower", u("🌸"), escape("flowerCherryBlossom")},
        {"meal", u("🍔"), escape("mealHamburger")},
        {"status", u("🚀"), escape("statusRocket")},
        {"symbol", u("🌀"), escape("symbolCyclone")},
        {"emoji beside chinese", u("好吃😍真的🍜"),
         u("好吃") + escape("faceSmilingFaceWithHeartShapedEyes") + u("真的") + escape("mealSteamingBowl")},
        {"unknown emoji (U+1F641) stays", u("🙁"), u("🙁")},
        {"surrogate pair outside the tables", u("𝄞𠀀"), u("𝄞𠀀")},
        {"emoji joined with a skin tone is not a key", u("👍🏽"), u("👍🏽")},
        {"emoji with a variation selector is not a key", u("🌀\uFE0F"), u("🌀\uFE0F")},
        {"other control characters stay", u("第一行\n\t第二行\r"), u("第一行\n\t第二行\r")},
        {"typed escape characters are dropped", "a" + kStart + "faceGrinningFace" + kEnd + "b",
         "afaceGrinningFaceb"},
    };
    // Decoding must give the input back minus any typed start or end characters, which encoding
    // drops. For example, the last case encodes to "afaceGrinningFaceb" and decodes to that same
    // text.
    for (const CodecCase& c : cases) {
        SCOPED_TRACE(c.label);
        const QString encoded = EmojiString::encodeString(c.text);
        EXPECT_EQ(encoded, c.encoded);
        QString expected = c.text;
        expected.remove(kStart).remove(kEnd);
        EXPECT_EQ(EmojiString::decodeString(encoded), expected);
    }
}

// What names no emoji keeps its text, never the escape characters, which would reach a label.
TEST(EmojiCodec, DecodesEscapesAndKeepsTheTextOfWhatNamesNoEmoji) {
    const CodecCase cases[] = {
        {"no escapes", u("晴天 :) 100%"), u("晴天 :) 100%")},
        {"known escape", "a" + escape("statusRocket") + "b", u("a🚀b")},
        {"name split by a second start", kStart + "face" + kStart + "GrinningFace" + kEnd, u("😀")},
        {"end without start is dropped", "ab" + kEnd + "cd", "abcd"},
        {"unclosed escape keeps its text", "ab" + kStart + "faceGrin", "abfaceGrin"},
        {"unknown name keeps its text", "a" + escape("faceNoSuchFace") + "b", "afaceNoSuchFaceb"},
        {"name of no family keeps its text", escape("zebra"), "zebra"},
        {"short name keeps its text", escape("fa"), "fa"},
        {"empty name", "a" + kStart + kEnd + "b", "ab"},
        {"unknown name split by a second start", kStart + "ze" + kStart + "bra" + kEnd, "zebra"},
        {"two escapes", escape("flowerRose") + escape("mealHamburger"), u("🌹🍔")},
    };
    for (const CodecCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(EmojiString::decodeString(c.text), c.encoded);
    }
}

TEST(EmojiCodec, NamesOnlyEmojiWhenEveryEscapeClosesOnAKnownName) {
    // Plain text and a stray end character count as true. An unknown name, a too-short name or an
    // escape that never closes each make it false.
    const std::pair<QString, bool> cases[] = {
        {u("晴天"), true},          {"a" + escape("statusRocket") + escape("flowerRose"), true},
        {"ab" + kEnd + "cd", true}, {"a" + escape("faceNoSuchFace"), false},
        {escape("fa"), false},      {"ab" + kStart + "faceGrinningFace", false},
    };
    for (const auto& [text, known] : cases) {
        EXPECT_EQ(EmojiString::namesOnlyEmoji(text), known) << text.toStdString();
    }
}

TEST(EmojiCodec, EmojiWithCodeMakesOneCharacterOfAnyScalarValue) {
    EXPECT_EQ(Emoji::emojiWithCode(0x1F600), u("😀"));
    EXPECT_EQ(Emoji::emojiWithCode(0x263A), u("☺"));
    EXPECT_EQ(Emoji::emojiWithCode(0x41), "A");
    EXPECT_EQ(Emoji::emojiWithCode(0x10FFFF).toUcs4(), QList<uint>{0x10FFFF});
    // Zero, negative values, surrogates and values past U+10FFFF all give a null string, not an
    // empty one.
    for (const qint32 code : {0, -1, 0xD800, 0xDFFF, 0x110000, 0x7FFFFFFF}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(Emoji::emojiWithCode(code).isNull());
    }
}

TEST(EmojiCodec, DecodeEmojiStringAnswersEmptyForShortAndNullForUnknownNames) {
    EXPECT_EQ(EmojiString::decodeEmojiString("faceGrinningFace"), u("😀"));
    // A short name gives an empty but non-null string, while a name of no known family or an
    // unknown name in a known family gives null.
    EXPECT_TRUE(EmojiString::decodeEmojiString("ab").isEmpty());
    EXPECT_FALSE(EmojiString::decodeEmojiString("ab").isNull());
    EXPECT_TRUE(EmojiString::decodeEmojiString("xylophone").isNull());
    EXPECT_TRUE(EmojiString::decodeEmojiString("faceMissing").isNull());
}

// Every entry of the tables keeps the rules that make a text come back as it went out.
TEST(EmojiTables, EveryEncodedEmojiDecodesToItself) {
    const Emoji::Table table = EmojiString::encodeDictionary();
    EXPECT_EQ(table.size(), 679);
    for (auto entry = table.cbegin(); entry != table.cend(); ++entry) {
        SCOPED_TRACE(entry.value().toStdString());
        // Every value of the encode table decodes back to its key.
        EXPECT_EQ(EmojiString::decodeEmojiString(entry.value()), entry.key());
    }
}

TEST(EmojiTables, CategoriesListTheirEmojiThatTheDictionaryHolds) {
    // An empty dictionary yields empty category lists.
    EXPECT_TRUE(EmojiEmoticons::allEmoticonsInDict({}).isEmpty());
    EXPECT_TRUE(EmojiPictographs::allPictographsInDict({}).isEmpty());

    const QStringList all = Emoji::allEmoji();
    EXPECT_EQ(all.size(), 679);
    // The set has the same size as the list, so no emoji is listed twice.
    EXPECT_EQ(QSet<QString>(all.cbegin(), all.cend()).size(), 679);
    EXPECT_EQ(all.first(), EmojiEmoticons::grinningFace());
    EXPECT_EQ(all.last(), EmojiMapSymbols::leftLuggage());

    Emoji::Table holes;
    // Of the eight entries in this dictionary, only moyai and speedboat come out, each in its own
    // category list.
    for (const qint32 code : {0x1F641, 0x1F644, 0x1F43F, 0x1F441, 0x1F4F8, 0x1F6C6}) {
        holes.insert(Emoji::emojiWithCode(code), "x");
    }
    holes.insert(EmojiPictographs::moyai(), "x");
    holes.insert(EmojiTransport::speedboat(), "x");
    EXPECT_TRUE(EmojiEmoticons::allEmoticonsInDict(holes).isEmpty());
    EXPECT_EQ(EmojiPictographs::allPictographsInDict(holes), QStringList{u("🗿")});
    EXPECT_EQ(EmojiTransport::allTransportInDict(holes), QStringList{u("🚤")});
    EXPECT_TRUE(EmojiMapSymbols::allMapSymbolsInDict(holes).isEmpty());
}

TEST(EmojiTables, AccessorsAreNamedAfterTheCharacters) {
    // A few accessors whose names must match the characters they return.
    EXPECT_EQ(EmojiEmoticons::smilingFaceWithHeartShapedEyes(), u("😍"));
    EXPECT_EQ(EmojiEmoticons::personWithFoldedHands(), u("🙏"));
    EXPECT_EQ(EmojiPictographs::cyclone(), u("🌀"));
    EXPECT_EQ(EmojiTransport::rocket(), u("🚀"));
    EXPECT_EQ(EmojiMapSymbols::horizontalTrafficLight(), u("🚥"));
}

} // namespace

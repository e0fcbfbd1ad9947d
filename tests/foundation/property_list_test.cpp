/*
 * Tests PropertyList reading and writing of dictionary files, AtomicFile's cleanup of leftover
 * temporary files, and UserDefaults stored on top of them. Helpers build raw file bytes: deepXml
 * and deepBinary make a dictionary holding arrays nested to a chosen depth, in XML and binary
 * form, and binaryPlist lays out the binary form from a list of objects. Files that cannot be read
 * as a dictionary are expected to be moved aside with kCorruptSuffix. Refused writes are expected
 * to leave the old file untouched.
 */
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/data_folder.h"
#include "platform/foundation/property_list.h"
#include "platform/foundation/user_defaults.h"

#include <QtEndian>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using foundation::PropertyList;

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// {"a": [[[...]]]} with `arrays` arrays nested in the root dictionary.
QByteArray deepXml(int arrays) {
    // Counting the root dictionary, the depth is arrays + 1; for example, deepXml(2) gives {"a":
    // [[]]}.
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>" +
           QByteArray("<array>").repeated(arrays) + QByteArray("</array>").repeated(arrays) +
           "</dict></plist>";
}

template <typename Number> QByteArray bigEndianBytes(Number value) {
    const Number bigEndian = qToBigEndian(value);
    // Returns the value's sizeof(Number) bytes in big-endian order.
    return {reinterpret_cast<const char*>(&bigEndian), sizeof(Number)};
}

// A binary property list of objects each given as its marker and its references (4 bytes each),
// the first object at the root.
QByteArray binaryPlist(const QList<std::pair<QByteArray, QList<quint32>>>& objects) {
    // Each object's offset is taken before its bytes are appended, so table entry i is where
    // object i starts. References are object indices, written as 4 bytes each.
    QByteArray data("bplist00");
    QByteArray table;
    for (const auto& [marker, references] : objects) {
        table.append(bigEndianBytes(quint32(data.size())));
        data.append(marker);
        for (const quint32 reference : references) {
            data.append(bigEndianBytes(reference));
        }
    }
    const quint64 tableOffset = quint64(data.size());
    data.append(table);
    // The trailer: six zero bytes, then the offset size and the reference size, both 4 to match
    // how the table and references are written, then the object count, the root object's index 0
    // and the table's offset, each as 8 bytes.
    data.append(QByteArray(6, '\0'));
    data.append(char(4)).append(char(4));
    for (const quint64 number : {quint64(objects.size()), quint64(0), tableOffset}) {
        data.append(bigEndianBytes(number));
    }
    return data;
}

// The binary form of deepXml(arrays).
QByteArray deepBinary(int arrays) {
    // Object 0 is the root, with references to object 1 (the key) and object 2 (the outermost
    // array).
    QList<std::pair<QByteArray, QList<quint32>>> objects{{"\xD1", {1, 2}},
                                                         {"\x51"
                                                          "a",
                                                          {}}};
    // Array i sits at object index i + 2 and refers to i + 3, the next array; the last array
    // refers to nothing. For arrays = 2, object 2 refers to object 3, and object 3 is empty.
    for (int index = 0; index < arrays; ++index) {
        const bool last = index == arrays - 1;
        objects.append(
            {last ? "\xA0" : "\xA1", last ? QList<quint32>{} : QList<quint32>{quint32(index + 3)}});
    }
    return binaryPlist(objects);
}

TEST(PropertyListTest, RoundTripsEveryValueKind) {
    const QString path = foundation::DataFolder::documentsFile(QStringLiteral("roundtrip.plist"));
    const QVariantMap dictionary{
        {"text", QStringLiteral("江苏 <&> \"q\"")},
        {"empty", QString()},
        {"yes", true},
        {"no", false},
        {"integer", 10000},
        {"negative", -42},
        {"large", qlonglong(1418365200123)},
        {"real", 9.9},
        {"data", QByteArray("\x00\x01\xff", 3)},
        {"date", QDateTime(QDate(2014, 12, 12), QTime(6, 20, 0), QTimeZone::utc())},
        {"list", QVariantList{1, QStringLiteral("a"), QVariantList{}}},
        {"map", QVariantMap{{"id", "10"}, {"name", QStringLiteral("江苏")}}},
    };
    ASSERT_TRUE(PropertyList::writeDictionary(path, dictionary));
    // Every kind comes back equal, including the empty string, the bytes with a zero and the UTC
    // date, and the file is written as XML.
    EXPECT_EQ(PropertyList::readDictionary(path), dictionary);
    EXPECT_TRUE(fileBytes(path).startsWith("<?xml"));
}

TEST(PropertyListTest, ANullAnywhereFailsTheWholeWriteAndKeepsTheOldFile) {
    const QString path = foundation::DataFolder::documentsFile(QStringLiteral("currentCity.plist"));
    ASSERT_TRUE(PropertyList::writeDictionary(path, {{"id", "10"}, {"name", QStringLiteral("江苏")}}));
    const QByteArray before = fileBytes(path);
    const QVariant null = QVariant::fromValue(nullptr);
    // Each dictionary is refused for one value: a null at the top level, a null deep inside a
    // list, an invalid QVariant, and a type the format has no kind for.
    const QVariantMap refused[] = {
        {{"id", "11"}, {"name", null}},
        {{"id", "11"}, {"nested", QVariantMap{{"deep", QVariantList{1, null}}}}},
        {{"id", "11"}, {"invalid", QVariant()}},
        {{"id", "11"}, {"unsupported", QVariant::fromValue(QPoint(1, 2))}},
    };
    for (const QVariantMap& dictionary : refused) {
        EXPECT_FALSE(PropertyList::writeDictionary(path, dictionary));
        // The file keeps its earlier bytes after each refused write.
        EXPECT_EQ(fileBytes(path), before);
    }
    // Hidden files are listed too, so a temporary file left behind by a refused write would show
    // up here.
    const QStringList leftovers =
        QDir(foundation::DataFolder::documentsPath())
            .entryList({QStringLiteral("currentCity.plist*")}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(leftovers, QStringList{"currentCity.plist"});
}

TEST(PropertyListTest, ReadsNothingFromWhatIsNotADictionary) {
    const QString path = foundation::DataFolder::documentsFile(QStringLiteral("odd.plist"));
    // A missing file reads as nothing and, as checked at the end, leaves no moved-aside file.
    EXPECT_FALSE(
        PropertyList::readDictionary(foundation::DataFolder::documentsFile(QStringLiteral("missing"))));
    // The cases are empty bytes, text that is no property list, a root array, XML cut off inside
    // the dictionary, and binary data cut off after its header.
    const QByteArray cases[] = {
        "",
        "garbage",
        R"(<?xml version="1.0"?><plist version="1.0"><array/></plist>)",
        R"(<?xml version="1.0"?><plist version="1.0"><dict><key>a</key>)",
        "bplist00\x01\x02",
    };
    for (const QByteArray& bytes : cases) {
        writeBytes(path, bytes);
        EXPECT_FALSE(PropertyList::readDictionary(path).has_value()) << bytes.toStdString();
        // Moved aside, so that the app goes on as without the file and can write a fresh one.
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(fileBytes(path + PropertyList::kCorruptSuffix), bytes);
        // The moved-aside copy is readable and writable by its owner only.
        EXPECT_EQ(QFile::permissions(path + PropertyList::kCorruptSuffix),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }
    EXPECT_FALSE(QFile::exists(foundation::DataFolder::documentsFile(QStringLiteral("missing.corrupt"))));
}

TEST(PropertyListTest, NestingBeyondTheLimitIsRefusedWithoutCrashingInBothFormats) {
    const QString path = foundation::DataFolder::documentsFile(QStringLiteral("deep.plist"));
    const int limit = PropertyList::kMaximumNesting;
    struct Case {
        const char* name;
        QByteArray bytes;
        bool readable;
    };
    // The limit counts the root dictionary, so limit - 1 arrays are still read and limit arrays
    // are refused. A 30000-level file must be refused without crashing. An array that refers to
    // itself and a reference to object 7 when there are only two objects are refused as well.
    const Case cases[] = {
        {"xml at the limit", deepXml(limit - 1), true},
        {"xml one deeper", deepXml(limit), false},
        {"xml 30000 deep", deepXml(30000), false},
        {"binary shallow", deepBinary(2), true},
        {"binary at the limit", deepBinary(limit - 1), true},
        {"binary one deeper", deepBinary(limit), false},
        {"binary 30000 deep", deepBinary(30000), false},
        {"binary array holding itself",
         binaryPlist({{"\xD1", {1, 2}},
                      {"\x51"
                       "a",
                       {}},
                      {"\xA1", {2}}}),
         false},
        {"binary reference past the objects",
         binaryPlist({{"\xD1", {1, 7}},
                      {"\x51"
                       "a",
                       {}}}),
         false},
    };
    for (const Case& test : cases) {
        // The moved-aside file from the previous case is removed first, so the check below sees
        // only this case's file.
        QFile::remove(path + PropertyList::kCorruptSuffix);
        writeBytes(path, test.bytes);
        const std::optional<QVariantMap> read = PropertyList::readDictionary(path);
        EXPECT_EQ(read.has_value(), test.readable) << test.name;
        EXPECT_EQ(QFile::exists(path + PropertyList::kCorruptSuffix), !test.readable) << test.name;
    }
    // dictionaryFromData reads the same bytes from memory: two nested arrays under "a".
    const std::optional<QVariantMap> shallow = PropertyList::dictionaryFromData(deepBinary(2));
    ASSERT_TRUE(shallow);
    EXPECT_EQ(*shallow, (QVariantMap{{"a", QVariantList{QVariantList{}}}}));

    QVariant deep = QVariantList{};
    // deep starts as one empty list and gains limit - 1 outer lists, so it is limit lists deep.
    // Under the root dictionary that is one level past what the writer accepts.
    for (int level = 1; level < limit; ++level) {
        deep = QVariantList{deep};
    }
    EXPECT_TRUE(PropertyList::writeDictionary(path, {{"a", QVariantList{}}}));
    EXPECT_FALSE(PropertyList::writeDictionary(path, {{"a", deep}}));
    // The refused write left the earlier file in place.
    EXPECT_EQ(PropertyList::readDictionary(path), (QVariantMap{{"a", QVariantList{}}}));
}

TEST(PropertyListTest, WrittenFilesAreOwnerOnlyAndLeftoversOfKilledWritesGoAtStart) {
    const QString folder = foundation::DataFolder::preferencesPath();
    const QString path = folder + QStringLiteral("/shared.plist");
    writeBytes(path, "old");
    // The file starts out readable by group and others; after the write, only the owner can read
    // and write it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    ASSERT_TRUE(PropertyList::writeDictionary(path, {{"a", 1}}));
    EXPECT_EQ(QFile::permissions(path),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    // A name shaped like an AtomicFile temporary for shared.plist. removeLeftovers deletes it,
    // while the plist itself and an unrelated file stay.
    const QString leftover = path + QStringLiteral(".Ab12Cd") + foundation::AtomicFile::kTemporarySuffix;
    writeBytes(leftover, "<?xml");
    writeBytes(folder + QStringLiteral("/notes.txt"), "kept");
    foundation::AtomicFile::removeLeftovers(folder);
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/notes.txt")));
}

TEST(UserDefaultsTest, BooleansPersistAndRegisteredDefaultsDoNot) {
    const QString path = foundation::DataFolder::preferencesPath() + QStringLiteral("/defaults-test.plist");
    QFile::remove(path);
    {
        foundation::UserDefaults defaults(path);
        // A key that was never set reads false.
        EXPECT_FALSE(defaults.boolForKey(QStringLiteral("新消息提醒")));
        defaults.registerDefaults({{"FIRST_TIME_LOGIN", true}});
        EXPECT_TRUE(defaults.boolForKey(QStringLiteral("FIRST_TIME_LOGIN")));
        defaults.setBoolForKey(true, QStringLiteral("新消息提醒"));
        defaults.setBoolForKey(false, QStringLiteral("声音"));
    }
    // A new instance on the same path sees both stored booleans, including the explicit false. It
    // does not see the registered default, which was never stored.
    foundation::UserDefaults reopened(path);
    EXPECT_TRUE(reopened.boolForKey(QStringLiteral("新消息提醒")));
    EXPECT_FALSE(reopened.boolForKey(QStringLiteral("声音")));
    EXPECT_TRUE(reopened.hasStoredValueForKey(QStringLiteral("声音")));
    EXPECT_FALSE(reopened.boolForKey(QStringLiteral("FIRST_TIME_LOGIN")));

    reopened.registerDefaults({{"FIRST_TIME_LOGIN", true}});
    // A stored false wins over the registered true; removing it brings the default back.
    reopened.setBoolForKey(false, QStringLiteral("FIRST_TIME_LOGIN"));
    EXPECT_FALSE(reopened.boolForKey(QStringLiteral("FIRST_TIME_LOGIN")));
    reopened.removeObjectForKey(QStringLiteral("FIRST_TIME_LOGIN"));
    EXPECT_TRUE(reopened.boolForKey(QStringLiteral("FIRST_TIME_LOGIN")));
}

TEST(UserDefaultsTest, ADeepFileStartsEmptyAndTheNextChangeWritesAFreshOne) {
    const QString path = foundation::DataFolder::preferencesPath() + QStringLiteral("/deep-defaults.plist");
    // A 30000-deep binary file cannot be read, so the instance starts with no stored values and
    // the file is moved aside.
    writeBytes(path, deepBinary(30000));
    foundation::UserDefaults defaults(path);
    EXPECT_FALSE(defaults.hasStoredValueForKey(QStringLiteral("声音")));
    // The change writes a fresh file, which a new instance reads back.
    defaults.setBoolForKey(true, QStringLiteral("声音"));
    EXPECT_TRUE(foundation::UserDefaults(path).boolForKey(QStringLiteral("声音")));
    EXPECT_TRUE(QFile::exists(path + PropertyList::kCorruptSuffix));
}

} // namespace

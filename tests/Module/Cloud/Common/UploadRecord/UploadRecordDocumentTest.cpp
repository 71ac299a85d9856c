// The account's record as text: what it reads back from the data folder
// (outside input), and the bound it is written within whatever characters
// its texts hold.
#include "Module/Cloud/Common/UploadRecord/UploadRecordDocument.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

using namespace cloud::uploadrecord;

// The JSON written by hand below spells this account out, so the two have to change together.
const QString kAccount = QStringLiteral("user-7");

// Leaves the end time and the told flag at their defaults; tests that need them set them
// afterwards.
PendingUpload Upload(const QString& key, const QString& model = QString())
{
    PendingUpload upload;
    upload.key = key;
    upload.title = QStringLiteral("Lamp");
    upload.startedMs = 1700000000123.0;
    upload.modelId = model;
    return upload;
}

// Old and new must have different ids, since an entry that replaces a model by itself is not read
// back.
PendingReplacement Replacement(const QString& key)
{
    PendingReplacement replacement;
    replacement.key = key;
    replacement.sku = QStringLiteral("CH-9");
    replacement.oldModel = {QStringLiteral("old-1"), QStringLiteral("CH-9"), QStringLiteral("Chair"),
                            QStringLiteral("0a1b")};
    replacement.newModel = {QStringLiteral("new-1"), QString(), QStringLiteral("Chair"), QStringLiteral("2c3d")};
    return replacement;
}

// A text of `length` UTF-16 units repeating `unit`, ending in a number so
// that texts of one record differ.
QString Filled(const QString& unit, int length, int number)
{
    // The number's digits count towards the length. A unit goes in whole or not at all, so no
    // surrogate pair is split and the text may come out shorter: for a unit of 2, length 10 and
    // number 5, the loop stops at 8 and the result has 9.
    const QString suffix = QString::number(number);
    QString text;
    while (text.size() + unit.size() <= length - suffix.size())
        text += unit;
    return text + suffix;
}

// Damage is judged on two levels. A record that is foreign, cut, oversized or not an object of the
// right form yields nothing, while a bad entry in a good record is dropped alone and its
// neighbours are still read.
TEST(UploadRecordDocument, ReadsTheAccountsEntriesAndNothingFromABrokenRecord)
{
    Document document;
    document.uploads = {Upload(QStringLiteral("u-1"), QStringLiteral("m-1")), Upload(QStringLiteral("u-2"))};
    // The second upload sets the fields the first leaves out, so the round trip covers entries
    // with and without them.
    document.uploads[1].endedMs = 1700000004000.0;
    document.uploads[1].failureTold = true;
    document.replacements = {Replacement(QStringLiteral("r-1"))};
    const QByteArray written = WriteDocument(kAccount, document);
    // The least an upload needs: key, title and start.
    const QByteArray entry = R"({"key":"u-9","title":"T","started":5})";
    const auto record = [](const QByteArray& uploads) {
        return R"({"account":"user-7","replacements":[],"uploads":[)" + uploads + "]}";
    };
    // What is left of the row of faulty entries: the valid one, which stands there twice under the
    // same key and is read once.
    Document one;
    one.uploads = {Upload(QStringLiteral("u-9"))};
    one.uploads[0].title = QStringLiteral("T");
    one.uploads[0].startedMs = 5;
    struct Case
    {
        const char* name;
        QByteArray bytes;
        Document read;
    };
    // The oversized record is sound JSON whose padding alone reaches the bound, so its size is the
    // reason it is refused. The nested one must come back empty too, without 20000 open brackets
    // exhausting the reader.
    const Case cases[] = {
        {"as written", written, document},
        {"another account's", WriteDocument(QStringLiteral("user-8"), document), {}},
        {"cut short", written.left(written.size() / 2), {}},
        {"empty", QByteArray(), {}},
        {"no JSON", "u-1 m-1\n", {}},
        {"an array", "[]", {}},
        {"account no text", R"({"account":7,"uploads":[]})", {}},
        {"entries that name nothing",
         record(R"({"key":"../x","title":"T","started":5},{"key":"u-1","title":"T","started":"5"},)"
                R"({"key":"u-2","title":"T","started":5,"model":".."},{"key":"u-3","title":"T","started":5,"model":"a\u0001"},)"
                R"({"key":"u-4","title":"T","started":5,"told":1},{"key":"u-5","title":"T","started":-1},)"
                R"({"key":"u-6","title":"T"},7,null,)" + entry + "," + entry),
         one},
        {"a replacement of one model by itself",
         R"({"account":"user-7","uploads":[],"replacements":[{"key":"r-1","sku":"S","old":{"id":"m"},"new":{"id":"m"}}]})",
         {}},
        {"oversized", record(entry).replace("]}", R"(],"pad":")" + QByteArray(kMaxRecordBytes, 'p') + "\"}"), {}},
        {"deeply nested", QByteArray(20000, '[') + QByteArray(20000, ']'), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ReadDocument(c.bytes, kAccount) == c.read) << ReadDocument(c.bytes, kAccount).uploads.size();
    }
    EXPECT_TRUE(ReadDocument(written, QString()).IsEmpty()) << "no account, no entries";
}

// The fullest record of each kind of character, the longest texts made of
// it: what is written stays within the bound and reads back exactly. Qt
// writes a control character or a lone surrogate as a six-byte escape,
// more than any other character.
TEST(UploadRecordDocument, WhatIsWrittenReadsBackForEveryKindOfCharacter)
{
    struct Kind
    {
        const char* name;
        QString unit;
        bool inNames = true; // ids and SKUs may hold it too
    };
    const Kind kinds[] = {
        {"letters", QStringLiteral("a")},
        {"quotes", QStringLiteral("\"")},
        {"backslashes", QStringLiteral("\\")},
        {"two-byte", QString(QChar(0x00e9))},
        {"three-byte", QString(QChar(0x4e2d))},
        {"surrogate pairs", QString::fromUcs4(U"\U0001F600")},
        {"lone high surrogates", QString(QChar(0xd800))},
        {"lone low surrogates", QString(QChar(0xdc00))},
        {"line separators", QString(QChar(0x2028))},
        {"control characters", QString(QChar(0x0001)), false},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // Plain letters fill ids and SKUs where the kind is not allowed there; titles still take
        // the kind itself.
        const QString nameUnit = kind.inNames ? kind.unit : QStringLiteral("n");
        Document fullest;
        for (int k = 0; k < kMaxUploads; ++k) {
            PendingUpload upload = Upload(QStringLiteral("u-%1").arg(k), Filled(nameUnit, kMaxModelIdLength, k));
            upload.title = Filled(kind.unit, kMaxTitleLength, k);
            // The half millisecond checks that times keep their fraction through the text.
            upload.endedMs = 1700000009999.5;
            upload.failureTold = k % 2 == 0;
            fullest.uploads.push_back(upload);
        }
        for (int k = 0; k < kMaxReplacements; ++k) {
            PendingReplacement replacement = Replacement(QStringLiteral("r-%1").arg(k));
            replacement.sku = Filled(nameUnit, kMaxSkuLength, k);
            replacement.oldModel = {Filled(nameUnit, kMaxModelIdLength, k), replacement.sku,
                                    Filled(kind.unit, kMaxTitleLength, k), QString(kMaxMarkLength, QLatin1Char('f'))};
            // The offset of 1000 makes the new id end in another number than the old one, which
            // keeps the entry from naming one model twice.
            replacement.newModel = {Filled(nameUnit, kMaxModelIdLength, k + 1000), QString(),
                                    Filled(kind.unit, kMaxTitleLength, k), QString(kMaxMarkLength, QLatin1Char('0'))};
            fullest.replacements.push_back(replacement);
        }
        // The replacements alone, then uploads and replacements together.
        for (const bool withUploads : {false, true}) {
            Document given = fullest;
            if (!withUploads)
                given.uploads.clear();
            // Receives the entries that found room, which may be fewer than were given; reading
            // back is compared with this and not with the input.
            Document written;
            const QByteArray text = WriteDocument(kAccount, given, &written);
            EXPECT_LE(text.size(), kMaxRecordBytes);
            // Keeps a writer that drops everything from passing, as an empty record would meet the
            // bound and read back equal.
            EXPECT_FALSE(written.IsEmpty());
            EXPECT_TRUE(ReadDocument(text, kAccount) == written) << "read back as written";
            // Taken in order while they fit: a prefix of what was given.
            ASSERT_LE(written.uploads.size(), given.uploads.size());
            EXPECT_TRUE(std::equal(written.uploads.begin(), written.uploads.end(), given.uploads.begin()));
            // Replacements are held to the same rule only when every upload found room; once
            // uploads are cut, nothing is asked here about which replacements follow.
            if (written.uploads.size() == given.uploads.size()) {
                ASSERT_LE(written.replacements.size(), given.replacements.size());
                EXPECT_TRUE(std::equal(written.replacements.begin(), written.replacements.end(),
                                       given.replacements.begin()));
            }
        }
    }
}

} // namespace

/*
 * Pins down how the AR record is stored as JSON text and as CBOR. The text form is compared byte
 * for byte, the CBOR form by round trip, by the head bytes of chosen values and by a separate
 * decoder. Reading either replaces the whole record or leaves it untouched: keys that are absent
 * fall back to reading defaults, while a wrong type or an out-of-range number fails the read. The
 * marked record is the starting point that makes both outcomes visible. The last test runs Python
 * with its cbor2 module.
 */
#include "formats/session/photo/ARSessionData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The fractions are exact in binary, so they print in short form and compare equal after a round
// trip.
ARSessionData ExampleRecord()
{
    ARSessionData data;
    data.dimensions = {30.5, 20.25};
    data.placeable = false;
    data.scaling = 0.75;
    data.useMasksInAR = true;
    data.maskBoundary = {{12, 40, 1880, 1010}};
    data.autoRotation = false;
    data.autoRotationTime = 2.5;
    return data;
}

// A record no reading ever produces, to see that a failed read leaves it.
ARSessionData MarkedRecord()
{
    ARSessionData data;
    data.dimensions = {7.0};
    data.scaling = 3.5;
    data.maskBoundary = {{9, 9, 9, 9}};
    data.autoRotationTime = 1.25;
    return data;
}

// The context names the input in a failure message, which the table tests need because they call
// this in a loop.
void ExpectSame(const ARSessionData& actual, const ARSessionData& expected, const std::string& context)
{
    EXPECT_EQ(actual.dimensions, expected.dimensions) << context;
    EXPECT_EQ(actual.placeable, expected.placeable) << context;
    EXPECT_DOUBLE_EQ(actual.scaling, expected.scaling) << context;
    EXPECT_EQ(actual.useMasksInAR, expected.useMasksInAR) << context;
    EXPECT_EQ(actual.maskBoundary, expected.maskBoundary) << context;
    EXPECT_EQ(actual.autoRotation, expected.autoRotation) << context;
    EXPECT_DOUBLE_EQ(actual.autoRotationTime, expected.autoRotationTime) << context;
}

// The byte that follows a CBOR text key: the head of its value.
int HeadAfterKey(const std::vector<uint8_t>& bytes, const std::string& key)
{
    // In CBOR a text of up to 23 bytes starts with 0x60 plus its length, so this works for short
    // keys only. Searching with that byte also keeps "autoRotation" (0x6C) from matching the start
    // of "autoRotationTime" (0x70).
    std::vector<uint8_t> needle{static_cast<uint8_t>(0x60 + key.size())};
    needle.insert(needle.end(), key.begin(), key.end());
    const auto found = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
    // Covers a missing key and one with nothing after it. No byte equals -1, so the result cannot
    // be mistaken for a head.
    if (found == bytes.end() || found + static_cast<std::ptrdiff_t>(needle.size()) == bytes.end())
        return -1;
    return *(found + static_cast<std::ptrdiff_t>(needle.size()));
}

TEST(ARSessionDataJson, ExampleIsWrittenByteForByteAndReadBack)
{
    // The text has no spaces and its keys are in alphabetical order, so equal records give equal
    // text.
    const std::string text = WriteARSessionDataText(ExampleRecord());
    EXPECT_EQ(text, R"({"autoRotation":false,"autoRotationTime":2.5,"dimensions":[30.5,20.25],)"
                    R"("maskBoundary":[12,40,1880,1010],"placeable":false,"scaling":0.75,"useMasksInAR":true})");
    ARSessionData read;
    ASSERT_TRUE(ReadARSessionDataText(read, text));
    ExpectSame(read, ExampleRecord(), text);

    // Whole values are still floating-point numbers in the object.
    ARSessionData whole;
    whole.dimensions = {2.0};
    whole.scaling = 1.0;
    EXPECT_EQ(WriteARSessionDataText(whole),
              R"({"autoRotation":false,"autoRotationTime":-1.0,"dimensions":[2.0],)"
              R"("maskBoundary":[0,0,0,0],"placeable":false,"scaling":1.0,"useMasksInAR":false})");
}

TEST(ARSessionDataJson, ReadingTable)
{
    ARSessionData defaults;
    // A missing autoRotationTime reads as 10, although a fresh record holds -1. The defaults for
    // reading are thus not those of the constructor.
    defaults.autoRotationTime = 10.0;
    // Keeps -1, since a written record states the value and the reading default does not apply.
    ARSessionData freshWritten;
    ARSessionData scaled = defaults;
    scaled.scaling = 2.0;
    ARSessionData oneDimension = defaults;
    oneDimension.dimensions = {4.0};
    ARSessionData wideUnsigned = defaults;
    // 2147483647 is the largest value that fits a signed 32-bit boundary; larger ones are refused
    // in the next test.
    wideUnsigned.maskBoundary = {{0, 0, 2147483647, 1}};
    struct Case
    {
        std::string text;
        ARSessionData expected;
    };
    // A boundary with a count other than four is ignored and reads as zeros, without failing the
    // record. Whole numbers are accepted where a floating-point value is expected, so 2 reads as
    // 2.0.
    const Case cases[] = {
        {"{}", defaults},
        {WriteARSessionDataText(ARSessionData()), freshWritten},
        {R"({"maskBoundary":[1,2,3]})", defaults},
        {R"({"maskBoundary":[1,2,3,4,5]})", defaults},
        {R"({"maskBoundary":[]})", defaults},
        {R"({"scaling":2})", scaled},
        {R"({"dimensions":[]})", defaults},
        {R"({"dimensions":[4]})", oneDimension},
        {R"({"maskBoundary":[0,0,2147483647,1]})", wideUnsigned},
    };
    for (const Case& c : cases) {
        // Starting from marked values shows that fields missing from the text are reset, not left
        // as they were.
        ARSessionData read = MarkedRecord();
        ASSERT_TRUE(ReadARSessionDataText(read, c.text)) << c.text;
        ExpectSame(read, c.expected, c.text);
    }
}

TEST(ARSessionDataJson, WhatDoesNotReadLeavesTheRecordAsItWas)
{
    // Not JSON, not an object, a value of the wrong type (which would
    // otherwise throw out of session loading) and boundaries beyond 32 bits.
    for (const std::string text :
         {"", "not json", "[1,2", "[]", "5", "null", R"({"placeable":"yes"})", R"({"placeable":1})",
          R"({"scaling":"big"})", R"({"scaling":true})", R"({"dimensions":"x"})", R"({"dimensions":[1,"x"]})",
          R"({"maskBoundary":[1,2,"3",4]})", R"({"maskBoundary":[1,2,3,4.5]})", R"({"maskBoundary":7})",
          R"({"maskBoundary":[1,2,3,4294967296]})", R"({"maskBoundary":[1,2,3,18446744073709551615]})",
          R"({"maskBoundary":[1,2,3,-2147483649]})", R"({"autoRotationTime":null})"}) {
        // A new marked record for each text, so a partly applied read cannot hide behind an
        // earlier one. In [1,"x"], for example, the first dimension is good and still must not be
        // stored.
        ARSessionData read = MarkedRecord();
        EXPECT_FALSE(ReadARSessionDataText(read, text)) << text;
        ExpectSame(read, MarkedRecord(), text);
    }
    ARSessionData read = MarkedRecord();
    EXPECT_FALSE(ReadARSessionDataCbor(read, {}));
    // A map of seven pairs that ends inside its first key, after the head of a one-byte text.
    EXPECT_FALSE(ReadARSessionDataCbor(read, {0xA7, 0x61}));
    // Arrays and maps declaring more entries than any memory holds, alone
    // and inside the record.
    EXPECT_FALSE(ReadARSessionDataCbor(read, {0x9B, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    // The eight bytes after the head state 2^63 - 1 entries. The reader has to fail without trying
    // to reserve room for them.
    EXPECT_FALSE(ReadARSessionDataCbor(read, {0xBB, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_FALSE(ReadARSessionDataCbor(read, {0xA1, 0x69, 'd', 'i', 'm', 'e', 'n', 's', 'i', 'o', 'n', 0x9B, 0x7F, 0xFF,
                                              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}));
    // Well-formed CBOR with a value of the wrong type fails just as the text form does.
    EXPECT_FALSE(ReadARSessionDataCbor(read, nlohmann::json::to_cbor(nlohmann::json::parse(R"({"placeable":"x"})"))));
    ExpectSame(read, MarkedRecord(), "cbor");
}

TEST(ARSessionDataJson, CborRoundTripKeepsTheRecordAndTheFloatWidths)
{
    ARSessionData data = ExampleRecord();
    data.scaling = 0.1; // not exact in single precision
    const std::vector<uint8_t> bytes = WriteARSessionDataCbor(data);
    ARSessionData read = MarkedRecord();
    ASSERT_TRUE(ReadARSessionDataCbor(read, bytes));
    ExpectSame(read, data, "cbor");

    EXPECT_EQ(bytes.front(), 0xA7); // a map of seven pairs
    // A value that single precision holds exactly, such as 2.5, takes the four-byte form 0xFA. 0.1
    // would lose digits there and keeps the eight-byte form 0xFB.
    EXPECT_EQ(HeadAfterKey(bytes, "autoRotationTime"), 0xFA);
    EXPECT_EQ(HeadAfterKey(bytes, "scaling"), 0xFB);
    // 0x80 plus the count heads a short array: 0x82 for the two dimensions and 0x84 for the four
    // boundary values. 0xF4 and 0xF5 are false and true.
    EXPECT_EQ(HeadAfterKey(bytes, "dimensions"), 0x82);
    EXPECT_EQ(HeadAfterKey(bytes, "autoRotation"), 0xF4);
    EXPECT_EQ(HeadAfterKey(bytes, "useMasksInAR"), 0xF5);
    EXPECT_EQ(HeadAfterKey(bytes, "maskBoundary"), 0x84);

    ARSessionData notANumber;
    notANumber.autoRotationTime = std::numeric_limits<double>::quiet_NaN();
    // NaN is written in the two-byte half-precision form, whose head is 0xF9.
    EXPECT_EQ(HeadAfterKey(WriteARSessionDataCbor(notANumber), "autoRotationTime"), 0xF9);
}

// Another CBOR decoder reads what the container keeps as the same object
// the text form gives.
TEST(ARSessionDataJson, IndependentDecoderReadsTheCborAsTheText)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("attributes.cbor"));
    const std::vector<uint8_t> bytes = WriteARSessionDataCbor(ExampleRecord());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    // Closing flushes the bytes before the other process opens the file.
    file.close();

    QProcess python;
    // Sorted keys, tight separators and the empty line end make Python print the same layout as
    // the text form, so the two can be compared as strings.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import cbor2, json, sys\n"
                                 "with open(sys.argv[1], 'rb') as f:\n"
                                 "    value = cbor2.load(f)\n"
                                 "print(json.dumps(value, sort_keys=True, separators=(',', ':')), end='')\n"),
                  path});
    ASSERT_TRUE(python.waitForFinished(120000));
    // If the interpreter runs but cbor2 is absent, its exit code is not 0 and the test fails with
    // the message from Python.
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(python.readAllStandardOutput().toStdString(), WriteARSessionDataText(ExampleRecord()));
}

} // namespace

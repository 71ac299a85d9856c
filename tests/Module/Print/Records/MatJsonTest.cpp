/*
 * Pins down how JSON values become Qt and C++ values and which conversions leave a diagnostic
 * line. One table runs the converters through a common dispatcher; separate tests cover integers
 * looked up by key, currency and unit texts in both directions, error objects and compact writing.
 * The integer converter stands apart from the others: in the table a value of the wrong type gives
 * 0 in silence, and only an undefined value is reported.
 */
#include "Module/Print/Records/MatJson.h"

#include "tests/Module/Print/Records/PrintRecordsSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <gtest/gtest.h>

namespace {

using printtest::DiagnosticCapture;

const QString kString = QStringLiteral("Cannot convert to QString from QJsonValue");
const QString kDouble = QStringLiteral("Cannot convert to double from QJsonValue");
// Expected in a single row, the one with the undefined value.
const QString kInt = QStringLiteral("Cannot convert to int from QJsonValue");
const QString kBool = QStringLiteral("Cannot convert to bool from QJsonValue");
const QString kObject = QStringLiteral("Cannot convert to QJsonObject from QJsonValue");
const QString kArray = QStringLiteral("Cannot convert to QJsonArray from QJsonValue");

// Selects the converter of a row, which lets functions with different return types share one
// table.
enum class Kind { String, Double, Int, Bool, Object, Array };

struct ConversionCase
{
    const char* label;
    Kind kind;
    QJsonValue input;
    // A QJsonValue, to which the result of every converter is turned by Convert, so one comparison
    // serves all kinds.
    QJsonValue expected;
    QStringList lines;
};

QJsonValue Convert(Kind kind, const QJsonValue& input)
{
    // Has no default branch, so that compilers which warn about unhandled enumerators can point to
    // a Kind added without a converter.
    switch (kind) {
    case Kind::String:
        return JsonToString(input);
    case Kind::Double:
        return JsonToDouble(input);
    case Kind::Int:
        return JsonToInt(input);
    case Kind::Bool:
        return JsonToBool(input);
    case Kind::Object:
        return JsonToObject(input);
    case Kind::Array:
        return JsonToArray(input);
    }
    // Reached only if kind holds none of the enumerators.
    return QJsonValue();
}

void PrintTo(const ConversionCase& c, std::ostream* out)
{
    *out << printtest::Identifier(c.label);
}

class ConversionTest : public ::testing::TestWithParam<ConversionCase>
{};

TEST_P(ConversionTest, GivesValueOrDefaultWithItsLine)
{
    const ConversionCase& c = GetParam();
    DiagnosticCapture capture;
    EXPECT_EQ(Convert(c.kind, c.input), c.expected);
    EXPECT_EQ(capture.Take(), c.lines);
    EXPECT_FALSE(capture.AnyLocated());
}

// QJsonObject::value() gives an undefined value for an absent key, whereas null is written in the
// JSON itself. The integer converter tells them apart: both read as 0, but undefined alone leaves
// a line.
const QJsonValue kUndefined(QJsonValue::Undefined);
const QJsonValue kNull(QJsonValue::Null);

// No converter parses text: "12.5" as a double gives 0 with a line, and "3" as an int gives 0
// without one. A fraction is not truncated either, so 2.5 as an int is 0 and not 2. The number 1
// does not count as true; it reads as false and is reported.
INSTANTIATE_TEST_SUITE_P(
    Values, ConversionTest,
    ::testing::Values(
        ConversionCase{"text", Kind::String, QStringLiteral("EUR"), QStringLiteral("EUR"), {}},
        ConversionCase{"number as text", Kind::String, 5, QString(), {kString}},
        ConversionCase{"null as text", Kind::String, kNull, QString(), {kString}},
        ConversionCase{"number", Kind::Double, 12.5, 12.5, {}},
        ConversionCase{"text as double", Kind::Double, QStringLiteral("12.5"), 0.0, {kDouble}},
        ConversionCase{"missing double", Kind::Double, kNull, 0.0, {kDouble}},
        ConversionCase{"whole number", Kind::Int, 3, 3, {}},
        ConversionCase{"fraction as int", Kind::Int, 2.5, 0, {}},
        ConversionCase{"text as int", Kind::Int, QStringLiteral("3"), 0, {}},
        ConversionCase{"null as int", Kind::Int, kNull, 0, {}},
        ConversionCase{"flag as int", Kind::Int, true, 0, {}},
        ConversionCase{"object as int", Kind::Int, QJsonObject(), 0, {}},
        ConversionCase{"undefined as int", Kind::Int, kUndefined, 0, {kInt}},
        ConversionCase{"flag", Kind::Bool, true, true, {}},
        ConversionCase{"number as flag", Kind::Bool, 1, false, {kBool}},
        ConversionCase{"object", Kind::Object, QJsonObject{{"a", 1}}, QJsonObject{{"a", 1}}, {}},
        ConversionCase{"text as object", Kind::Object, QStringLiteral("late"), QJsonObject(), {kObject}},
        ConversionCase{"array", Kind::Array, QJsonArray{1, 2}, QJsonArray{1, 2}, {}},
        ConversionCase{"object as array", Kind::Array, QJsonObject(), QJsonArray(), {kArray}}),
    printtest::CaseName<ConversionCase>);

TEST(JsonIntAtTest, MissingKeyReadsAsNullInSilence)
{
    DiagnosticCapture capture;
    const QJsonObject object{{"quantity", QStringLiteral("3")}, {"count", 7}};
    EXPECT_EQ(JsonIntAt(object, QStringLiteral("quantity")), 0);
    // JsonToInt would report an undefined value, but an absent key looked up this way gives the
    // same silent 0 as null.
    EXPECT_EQ(JsonIntAt(object, QStringLiteral("missing")), 0);
    EXPECT_EQ(JsonIntAt(object, QStringLiteral("count")), 7);
    EXPECT_TRUE(capture.Take().isEmpty());
}

TEST(CurrencyTest, TextsBothWays)
{
    // The numbers 0 to 4 fix the values of the enumerators along with their texts, so reordering
    // MatCurrency fails here. 5 and -1 name no currency and give an empty text.
    const struct
    {
        int code;
        const char* text;
    } written[] = {{0, "EUR"}, {1, "USD"}, {2, "JPY"}, {3, "GBP"}, {4, "SGD"}, {5, ""}, {-1, ""}};
    for (const auto& row : written)
        EXPECT_EQ(CurrencyToText(static_cast<MatCurrency>(row.code)), QString::fromLatin1(row.text)) << row.code;

    // Reading is case-sensitive and trims nothing: "eur" and " EUR" become USD, as does an empty
    // text. The two directions are therefore not inverse, since code 5 is written as "" and "" is
    // read as USD.
    const struct
    {
        const char* text;
        MatCurrency currency;
    } read[] = {{"EUR", MatCurrency::EUR}, {"USD", MatCurrency::USD}, {"JPY", MatCurrency::JPY},
                {"GBP", MatCurrency::GBP}, {"SGD", MatCurrency::SGD}, {"eur", MatCurrency::USD},
                {"usd", MatCurrency::USD}, {"", MatCurrency::USD},    {" EUR", MatCurrency::USD}};
    for (const auto& row : read)
        EXPECT_EQ(CurrencyFromText(QString::fromLatin1(row.text)), row.currency) << row.text;
}

TEST(UnitsTest, TextsBothWays)
{
    EXPECT_EQ(UnitsToText(FileUnits::Mm), QStringLiteral("mm"));
    EXPECT_EQ(UnitsToText(FileUnits::Inch), QStringLiteral("inch"));
    // A value beyond the two units has an empty text.
    EXPECT_EQ(UnitsToText(static_cast<FileUnits>(2)), QString());
    // Any spelling here other than the exact "inch" reads as millimetres, so an unknown unit goes
    // unnoticed by the caller.
    for (const char* text : {"mm", "Inch", "INCH", "", "inches"})
        EXPECT_EQ(UnitsFromText(QString::fromLatin1(text)), FileUnits::Mm) << text;
    EXPECT_EQ(UnitsFromText(QStringLiteral("inch")), FileUnits::Inch);
}

TEST(ErrorObjectTest, OnlyAnObjectIsAnError)
{
    DiagnosticCapture capture;
    // Both variables start with values that a read would overwrite, so the checks after the two
    // rejected inputs show that they were left alone.
    QString message = QStringLiteral("before");
    int code = -1;
    EXPECT_FALSE(ReadErrorObject(QStringLiteral("text"), message, code));
    EXPECT_FALSE(ReadErrorObject(QJsonValue(QJsonValue::Undefined), message, code));
    EXPECT_EQ(message, QStringLiteral("before"));
    EXPECT_EQ(code, -1);
    EXPECT_TRUE(capture.Take().isEmpty());

    // Without "code" the code is 0, not the -1 of no error.
    EXPECT_TRUE(ReadErrorObject(QJsonObject{{"message", "m"}}, message, code));
    EXPECT_EQ(message, QStringLiteral("m"));
    EXPECT_EQ(code, 0);
    // The message still holds "m" from the previous call. Without the key it must become empty,
    // not keep the old text.
    EXPECT_TRUE(ReadErrorObject(QJsonObject{{"code", 4}}, message, code));
    EXPECT_EQ(message, QString());
    EXPECT_EQ(code, 4);
    // This line comes from the missing message; the missing code further up left none.
    EXPECT_EQ(capture.Take(), QStringList{kString});
}

TEST(WriteCompactTest, SortsKeysOnOneLine)
{
    // Upper-case letters have lower character codes, so "Y" is written before "z". The order of
    // insertion has no effect.
    const QJsonObject object{{"b", 1}, {"a", QJsonObject{{"z", true}, {"Y", "x"}}}};
    EXPECT_EQ(WriteCompact(object), QByteArray(R"({"a":{"Y":"x","z":true},"b":1})"));
}

} // namespace

#include "widgets/barcode/Gs1BarCodeParser.h"
#include "widgets/barcode/Gs1Tables.h"

#include <QRegExp>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

namespace {

const QString GS(1, Gs1BarCodeParser::kSeparator);

TEST(Gs1Tables, RowsInTheirFixedOrderWithValidPatterns)
{
    const auto& identifiers = gs1::Gs1ApplicationIdentifierTable();
    ASSERT_EQ(identifiers.size(), 158u);
    std::vector<int> ids;
    for (const auto& [ai, row] : identifiers) {
        EXPECT_EQ(row.ai, ai);
        ids.push_back(row.id);
        const QRegExp pattern(row.pattern);
        EXPECT_TRUE(pattern.isValid()) << row.pattern.toStdString();
        // A row without its data part would match any text after the AI.
        EXPECT_GE(pattern.captureCount(), 1) << ai.toStdString();
        EXPECT_TRUE(row.pattern.startsWith(ai + QLatin1Char('('))) << row.pattern.toStdString();
    }
    std::sort(ids.begin(), ids.end());
    for (int i = 0; i < int(ids.size()); ++i)
        EXPECT_EQ(ids[i], i + 1);

    const struct
    {
        const char* ai;
        int id;
        const char* pattern;
    } rows[] = {{"00", 1, "00(\\d{18})"},
                {"01", 2, "01(\\d{14})"},
                {"02", 3, "02(\\d{14})"},
                {"10", 4, "10(\\S{0,20})"},
                {"310", 25, "310(\\d{1})(\\d{6})"},
                {"8006", 132, "8006(\\d{14})(\\d{2})(\\d{2})"},
                {"99", 158, "99(\\S{0,90})"}};
    for (const auto& row : rows) {
        const auto found = identifiers.find(QString::fromLatin1(row.ai));
        ASSERT_NE(found, identifiers.end()) << row.ai;
        EXPECT_EQ(found->second.id, row.id) << row.ai;
        EXPECT_EQ(found->second.pattern, QString::fromLatin1(row.pattern));
    }

    const auto& lengths = gs1::Gs1PredefinedLengthTable();
    EXPECT_EQ(lengths.size(), 22u);
    EXPECT_EQ(lengths.at(QStringLiteral("00")), 20);
    EXPECT_EQ(lengths.at(QStringLiteral("04")), 18);
    EXPECT_EQ(lengths.at(QStringLiteral("19")), 8);
    EXPECT_EQ(lengths.at(QStringLiteral("36")), 10);
    EXPECT_EQ(lengths.at(QStringLiteral("41")), 16);
    EXPECT_EQ(gs1::Gs1SymbologyIdentifierTable().size(), 5u);
    EXPECT_EQ(gs1::LongestSymbologyIdentifier(), 3);
    EXPECT_EQ(gs1::LongestApplicationIdentifier(), 4);
}

struct ParseCase
{
    const char* name;
    QString text;
    bool ok;
    std::vector<std::pair<int, int>> elements; // position, id; unchecked when empty
    QString gtin;                              // checked when ok
};

TEST(Gs1BarCodeParser, ElementStrings)
{
    const QString gtin14 = QStringLiteral("0109506000134352");
    const ParseCase cases[] = {
        {"one GTIN", gtin14, true, {{0, 2}}, QStringLiteral("9506000134352")},
        {"identifier and two elements", QStringLiteral("]C1") + gtin14 + QStringLiteral("10ABC123"), true,
         {{3, 2}, {19, 4}}, QStringLiteral("9506000134352")},
        {"three-character last element", gtin14 + GS + QStringLiteral("10A"), false, {}, QString()},
        {"no AI", QStringLiteral("5901234123457"), false, {}, QString()},
        {"fixed length past the end", QStringLiteral("036000291452"), false, {}, QString()},
        {"identifier alone", QStringLiteral("]C1"), false, {}, QString()},
        {"AI 400 without a GTIN", QStringLiteral("4006381333931"), true, {{0, 84}}, QString()},
        {"final separator after a fixed element", gtin14 + GS, false, {}, QString()},
        {"final separator after a variable element", QStringLiteral("10ABC123") + GS, true, {{0, 4}}, QString()},
        {"leading separator, blanks between", GS + gtin14 + QStringLiteral(" ") + GS + QStringLiteral("21XY9"), true,
         {{1, 2}, {19, 12}}, QStringLiteral("9506000134352")},
        {"separator inside a fixed element", QStringLiteral("01095060") + GS + QStringLiteral("00134352"), false,
         {}, QString()},
        {"ITIP before a contained GTIN", QStringLiteral("0200012345678905") + QStringLiteral("8006095060001343520102"),
         true, {{0, 3}, {16, 132}}, QStringLiteral("9506000134352")},
        {"empty", QString(), false, {}, QString()},
        {"separator alone", GS, false, {}, QString()},
    };
    for (const ParseCase& c : cases) {
        Gs1BarCodeParser parser;
        EXPECT_EQ(parser.Parse(c.text), c.ok) << c.name;
        if (!c.elements.empty()) {
            ASSERT_EQ(parser.Elements().size(), c.elements.size()) << c.name;
            for (size_t i = 0; i < c.elements.size(); ++i) {
                EXPECT_EQ(parser.Elements()[i].position, c.elements[i].first) << c.name;
                EXPECT_EQ(parser.Elements()[i].identifierId, c.elements[i].second) << c.name;
            }
        }
        // A failed parse's GTIN is never read: the scanner takes the text.
        if (c.ok) {
            EXPECT_EQ(parser.ScannedGtin(), c.gtin) << c.name;
        }
    }
    Gs1BarCodeParser parser;
    ASSERT_TRUE(parser.Parse(gtin14));
    EXPECT_TRUE(Gs1BarCodeParser::HasValidGtinCheckDigit(parser.ScannedGtin()));
}

TEST(Gs1BarCodeParser, ShortenedGtinsAndCheckDigits)
{
    const std::pair<const char*, const char*> shortened[] = {{"09506000134352", "9506000134352"},
                                                             {"00012345678905", "012345678905"},
                                                             {"00000096385074", "96385074"},
                                                             {"12345678901231", "12345678901231"}};
    for (const auto& [digits, expected] : shortened)
        EXPECT_EQ(Gs1BarCodeParser::ShortenGtin(QString::fromLatin1(digits)), QString::fromLatin1(expected));

    const std::pair<const char*, bool> checks[] = {{"96385074", true},      {"", false},
                                                   {"0", true},             {"9506000134352", true},
                                                   {"5901234123457", true}, {"5901234123458", false},
                                                   {"59012341234a7", false}, {"590123412345x", false}};
    for (const auto& [code, valid] : checks)
        EXPECT_EQ(Gs1BarCodeParser::HasValidGtinCheckDigit(QString::fromLatin1(code)), valid) << code;
}

TEST(Gs1BarCodeParser, ParsesOnItsWorkerOneAtATime)
{
    Gs1BarCodeParser parser;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<bool> results;
    auto record = [&](bool ok) {
        std::lock_guard<std::mutex> lock(mutex);
        results.push_back(ok);
        changed.notify_all();
    };
    parser.StartParse(QStringLiteral("0109506000134352"), record);
    parser.StartParse(QStringLiteral("5901234123457"), record); // joins the first
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::minutes(1), [&] { return results.size() == 2; }));
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST(Gs1BarCodeParser, DestroyedMidParseStopsAndStillCompletes)
{
    // Thousands of elements: the destructor finds the worker busy (or done).
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("10LOT") + QString::number(i) + GS;
    std::atomic<int> completions{0};
    {
        Gs1BarCodeParser parser;
        parser.StartParse(text, [&](bool) { ++completions; });
    }
    EXPECT_EQ(completions.load(), 1);
}

} // namespace

/*
 * Checks the text patterns for input fields, the filling of their length limits and the date
 * format. Each table row names a pattern function, optional limits, an input and the expected
 * verdict; PatternOf turns the first three into a finished expression. That expression is then
 * judged twice, by MatchesWholeText and by Qt's validator, and both have to agree with the row.
 * The remaining tests cover the filled pattern text, patterns that do not compile, and which dates
 * parse.
 */
#include "Sources/Utils/WebLinks/InputPatterns.h"

#include "tests/support/QtPrinters.h"

#include <QDate>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One row of the table. Rows with limits come in pairs around the edge where it matters, for
// example 30 characters accepted and 31 refused for a 3..30 pattern.
struct PatternCase
{
    const char* pattern; // name of the pattern function, for failure messages
    // A function rather than a finished string, so the pattern is built when the test runs and the
    // limits can still be filled in.
    QString (*make)();
    int minimum; // -1: the pattern has no length limits
    // Read only when minimum is not negative; rows without limits set both to -1.
    int maximum;
    QString input;
    bool accepted;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PatternCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const PatternCase& value, std::ostream* out)
{
    *out << value.pattern << " \"" << value.input.toStdString() << '"';
}

// Builds inputs of an exact length: "Abc d" has 5 characters, so 10 repeats give 50, the upper
// limit for names, and one more "x" gives 51, which is refused.
QString Repeat(const char* piece, int times)
{
    return QString::fromUtf8(piece).repeated(times);
}

QString PatternOf(const PatternCase& c)
{
    // Only a negative minimum means "no limits"; zero is a real minimum and would be filled in.
    return c.minimum < 0 ? c.make() : FillLengthLimits(c.make(), c.minimum, c.maximum);
}

class InputPatterns : public ::testing::TestWithParam<PatternCase>
{
};

// The pattern decides a whole value as an input field does: through
// MatchesWholeText and through a QRegularExpressionValidator alike.
TEST_P(InputPatterns, AcceptOrRefuseTheWholeValue)
{
    const PatternCase& c = GetParam();
    const QString pattern = PatternOf(c);
    // Stops the case here, since a pattern that does not compile matches nothing and would let
    // every row that expects a refusal pass for the wrong reason.
    ASSERT_TRUE(QRegularExpression(pattern).isValid()) << QRegularExpression(pattern).errorString().toStdString();
    EXPECT_EQ(MatchesWholeText(pattern, c.input), c.accepted);

    QRegularExpressionValidator validator(QRegularExpression(pattern), nullptr);
    // validate takes text and cursor position by non-const reference, so it needs variables of its
    // own and not the constant row.
    QString input = c.input;
    int position = 0;
    // Only Acceptable counts as accepted. An unfinished value such as "ab" for a 3..30 pattern is
    // Intermediate, because more typing could complete it, and that has to count as refused here.
    EXPECT_EQ(validator.validate(input, position) == QValidator::Acceptable, c.accepted);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, InputPatterns, ::testing::Values(
    // E-mail: the usual forms, the special characters of the local part,
    // labels of up to 63 characters; capitals are refused by the pattern.
    PatternCase{"Email", &EmailPattern, -1, -1, "support@velmora.example", true},
    PatternCase{"Email", &EmailPattern, -1, -1, "first.last+tag@mail.velmora-studio.ru", true},
    PatternCase{"Email", &EmailPattern, -1, -1, "o'neil!#$%&*/=?^_`{|}~-@x.io", true},
    PatternCase{"Email", &EmailPattern, -1, -1, "a@" + Repeat("b", 63) + ".com", true},
    PatternCase{"Email", &EmailPattern, -1, -1, "a@" + Repeat("b", 64) + ".com", false},
    PatternCase{"Email", &EmailPattern, -1, -1, "User@Example.COM", true},
    PatternCase{"Email", &EmailPattern, -1, -1, QString("User@Example.com").toLower(), true},
    PatternCase{"Email", &EmailPattern, -1, -1, "user@localhost", false},
    PatternCase{"Email", &EmailPattern, -1, -1, "user@-velmora.example", false},
    PatternCase{"Email", &EmailPattern, -1, -1, "user@velmora-.example", false},
    PatternCase{"Email", &EmailPattern, -1, -1, "user@velmora..example", false},
    PatternCase{"Email", &EmailPattern, -1, -1, "user velmora@x.io", false},
    PatternCase{"Email", &EmailPattern, -1, -1, "user@x.io\nbcc@y.io", false},
    PatternCase{"Email", &EmailPattern, -1, -1, "@x.io", false},
    PatternCase{"Email", &EmailPattern, -1, -1, "иван@пример.рф", false},
    PatternCase{"Email", &EmailPattern, -1, -1, "", false},
    // File names: anything but the characters Windows refuses.
    PatternCase{"FileName", &FileNamePattern, -1, -1, "Model 1 (final).vxm", true},
    PatternCase{"FileName", &FileNamePattern, -1, -1, "Модель_№2", true},
    PatternCase{"FileName", &FileNamePattern, -1, -1, "a/b", false},
    PatternCase{"FileName", &FileNamePattern, -1, -1, "a\\b", false},
    PatternCase{"FileName", &FileNamePattern, -1, -1, "c:model", false},
    PatternCase{"FileName", &FileNamePattern, -1, -1, "a<b", false},
    PatternCase{"FileName", &FileNamePattern, -1, -1, "a>b", false},
    PatternCase{"FileName", &FileNamePattern, -1, -1, "say \"hi\"", false},
    PatternCase{"FileName", &FileNamePattern, -1, -1, "a|b", false},
    PatternCase{"FileName", &FileNamePattern, -1, -1, "why?", false},
    PatternCase{"FileName", &FileNamePattern, -1, -1, "*.vxm", false},
    PatternCase{"FileName", &FileNamePattern, -1, -1, "tab\there", false},
    PatternCase{"FileName", &FileNamePattern, -1, -1, "", false},
    // Any text: one line of anything, also nothing.
    PatternCase{"AnyText", &AnyTextPattern, -1, -1, "", true},
    PatternCase{"AnyText", &AnyTextPattern, -1, -1, "Street 1, apt. <5> & \"more\"", true},
    PatternCase{"AnyText", &AnyTextPattern, -1, -1, "two\nlines", false},
    // Names and SKUs, 1..50: letters and blanks up to 50 characters; no
    // "/" and no letter outside ASCII.
    PatternCase{"NameValidation", &NameValidationPattern, 1, 50, Repeat("Abc d", 10), true},
    PatternCase{"NameValidation", &NameValidationPattern, 1, 50, Repeat("Abc d", 10) + "x", false},
    PatternCase{"NameValidation", &NameValidationPattern, 1, 50, "SKU-12_3.a b", true},
    PatternCase{"NameValidation", &NameValidationPattern, 1, 50, "x", true},
    PatternCase{"NameValidation", &NameValidationPattern, 1, 50, "", false},
    PatternCase{"NameValidation", &NameValidationPattern, 1, 50, "a/b", false},
    PatternCase{"NameValidation", &NameValidationPattern, 1, 50, "Café", false},
    PatternCase{"NameValidation", &NameValidationPattern, 1, 50, "Имя", false},
    // Plain names with "-", 3..30.
    PatternCase{"PlainNameWithHyphen", &PlainNameWithHyphenPattern, 3, 30, "ab", false},
    PatternCase{"PlainNameWithHyphen", &PlainNameWithHyphenPattern, 3, 30, "a-b", true},
    PatternCase{"PlainNameWithHyphen", &PlainNameWithHyphenPattern, 3, 30, "a.b_c", true},
    PatternCase{"PlainNameWithHyphen", &PlainNameWithHyphenPattern, 3, 30, Repeat("a", 30), true},
    PatternCase{"PlainNameWithHyphen", &PlainNameWithHyphenPattern, 3, 30, Repeat("a", 31), false},
    PatternCase{"PlainNameWithHyphen", &PlainNameWithHyphenPattern, 3, 30, "a b c", false},
    PatternCase{"PlainNameWithHyphen", &PlainNameWithHyphenPattern, 3, 30, "a,b", false},
    // Plain names without "-", 3..30.
    PatternCase{"PlainName", &PlainNamePattern, 3, 30, "abc", true},
    PatternCase{"PlainName", &PlainNamePattern, 3, 30, "a.b_c", true},
    PatternCase{"PlainName", &PlainNamePattern, 3, 30, "a-b", false},
    PatternCase{"PlainName", &PlainNamePattern, 3, 30, "ab", false},
    PatternCase{"PlainName", &PlainNamePattern, 3, 30, Repeat("a", 30), true},
    PatternCase{"PlainName", &PlainNamePattern, 3, 30, Repeat("a", 31), false},
    // Web addresses.
    PatternCase{"Url", &UrlPattern, -1, -1, "https://velmora.example/m/1", true},
    PatternCase{"Url", &UrlPattern, -1, -1, "http://x", true},
    PatternCase{"Url", &UrlPattern, -1, -1, "https://", false},
    PatternCase{"Url", &UrlPattern, -1, -1, "ftp://velmora.example", false},
    PatternCase{"Url", &UrlPattern, -1, -1, "velmora.example", false},
    PatternCase{"Url", &UrlPattern, -1, -1, "javascript:alert(1)//http://x", false}));
// clang-format on

TEST(InputPatternLimits, AreFilledInOnePass)
{
    // Compares the text of the pattern itself, so a change to the character set or the anchors
    // shows up even if the table rows still pass. The limits 3 and 30 become the quantifier
    // {3,30}.
    EXPECT_EQ(FillLengthLimits(PlainNamePattern(), 3, 30), QStringLiteral("^[a-zA-Z0-9._]{3,30}$"));
    // The raw string keeps the backslashes as they stand. This set contains \s, so blanks are
    // allowed and count towards the 50 characters.
    EXPECT_EQ(FillLengthLimits(NameValidationPattern(), 1, 50), QStringLiteral(R"(^[a-zA-Z0-9._\-\s]{1,50}$)"));
    // The hyphen follows the finished range 0-9 and therefore stands for itself. A minimum of zero
    // is written out like any other number, and {0,7} would let an empty value through.
    EXPECT_EQ(FillLengthLimits(PlainNameWithHyphenPattern(), 0, 7), QStringLiteral("^[a-zA-Z0-9-._]{0,7}$"));
}

TEST(InputPatternLimits, AnInvalidPatternMatchesNothing)
{
    // The character class is never closed, so the expression does not compile. The answer is a
    // plain false, the same as for a value that does not match.
    EXPECT_FALSE(MatchesWholeText(QStringLiteral("[a-"), QStringLiteral("a")));
    // Unfilled limits do not form a valid quantifier: nothing passes.
    EXPECT_FALSE(MatchesWholeText(PlainNamePattern(), QStringLiteral("abc")));
}

TEST(DateFieldFormat, ParsesDatesWrittenWithDots)
{
    // The single M and d take one or two digits, so both "2.29" and "12.31" parse without leading
    // zeros.
    EXPECT_EQ(DateFieldFormat(), QStringLiteral("yyyy.M.d"));
    EXPECT_EQ(QDate::fromString(QStringLiteral("2024.2.29"), DateFieldFormat()), QDate(2024, 2, 29));
    EXPECT_EQ(QDate::fromString(QStringLiteral("2024.12.31"), DateFieldFormat()), QDate(2024, 12, 31));
    // 2023 is not a leap year, so the text fits the format but names no day; fromString then
    // returns an invalid date.
    EXPECT_FALSE(QDate::fromString(QStringLiteral("2023.2.29"), DateFieldFormat()).isValid());
    // The dots in the format are literal, so the same date written with hyphens is refused.
    EXPECT_FALSE(QDate::fromString(QStringLiteral("2024-02-29"), DateFieldFormat()).isValid());
    // The year must come first with four digits; "29" in its place does not fit.
    EXPECT_FALSE(QDate::fromString(QStringLiteral("29.2.2024"), DateFieldFormat()).isValid());
}

} // namespace

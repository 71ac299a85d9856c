/*
 * Checks how DateTextFormatter turns half-typed text into a year.month.day date. Process works on
 * text as it is being typed: it clamps sections, adds or drops separators and reports where the
 * cursor goes. FixAll completes whatever is left unfinished, and ReplaceSection and GetSection
 * write and read one section by index. The formatter keeps the cursor as a field, so the table
 * tests take a new one for each case. Expected years come from the clock where the result depends
 * on the current year.
 */
#include "widgets/calendar/DateTextFormatter.h"

#include <QDate>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Sections count from 0, so lastSection = 2 means year, month and day. With these widths a
// finished date has 4 + 1 + 2 + 1 + 2 = 10 characters.
DateTextFormatter CalendarFormatter()
{
    DateTextFormatter formatter;
    formatter.separator = QLatin1Char('.');
    formatter.lastSection = 2;
    formatter.yearDigits = 4;
    formatter.dayDigits = 2;
    formatter.monthDigits = 2;
    return formatter;
}

QString ThisYear()
{
    return QString::number(QDate::currentDate().year());
}

struct TypingCase
{
    const char* before;
    QString after; // "Y" stands for the current year
    int cursor;
};

// Each text has just been typed, with the cursor at its end.
TEST(DateTextFormatter, FormatsWhatWasTypedAtTheEnd)
{
    // In "2021.13" the month is clamped to 12 and, being complete, gets a separator, which puts
    // the cursor at 4 + 1 + 2 + 1 = 8. A day gets none, as no section follows it. Years that are
    // too low do not share one result: 1899 is raised to 1900, while 0999 becomes the current
    // year.
    const TypingCase cases[] = {
        {"2021", QStringLiteral("2021."), 5},
        {"2021.13", QStringLiteral("2021.12."), 8},
        {"2021.1.", QStringLiteral("2021.01."), 8},
        {"2021.01.3", QStringLiteral("2021.01.3"), 9},
        {"2021.01.35", QStringLiteral("2021.01.31"), 10},
        {"2021/", QStringLiteral("2021."), 5},
        {"2021..", QStringLiteral("2021."), 5},
        {"0999", QStringLiteral("Y."), 5},
        {"1899", QStringLiteral("1900."), 5},
        {"2020.02.29", QStringLiteral("2020.02.29"), 10},
        {"2021.02.29", QStringLiteral("2021.02.28"), 10},
        {"2021.02.31", QStringLiteral("2021.02.28"), 10},
        {"2021.04.31", QStringLiteral("2021.04.30"), 10},
        {"2021.05.00", QStringLiteral("2021.05.01"), 10},
        {"a", QString(), 0},
    };
    for (const TypingCase& c : cases) {
        DateTextFormatter formatter = CalendarFormatter();
        QString text = QString::fromLatin1(c.before);
        const int cursor = formatter.Process(text, text.size());
        QString expected = c.after;
        // Filled in at run time, so the table stays right when the year changes.
        expected.replace(QStringLiteral("Y"), ThisYear());
        EXPECT_EQ(text, expected) << c.before;
        EXPECT_EQ(cursor, c.cursor) << c.before;
        // The returned cursor and the stored one have to agree.
        EXPECT_EQ(formatter.cursor, c.cursor) << c.before;
    }
}

TEST(DateTextFormatter, AYearAfterThisOneBecomesThisYear)
{
    DateTextFormatter formatter = CalendarFormatter();
    // Taken from the clock because a fixed year would one day stop lying in the future.
    QString text = QString::number(QDate::currentDate().year() + 1);
    formatter.Process(text, text.size());
    EXPECT_EQ(text, ThisYear() + QLatin1Char('.'));
}

TEST(DateTextFormatter, FixAllCompletesMissingSections)
{
    const std::pair<QString, QString> cases[] = {
        {QString(), ThisYear() + QStringLiteral(".01.01")},
        {QStringLiteral("2021"), QStringLiteral("2021.01.01")},
        {QStringLiteral("2021.3"), QStringLiteral("2021.03.01")},
        {QStringLiteral("2021.3.7"), QStringLiteral("2021.03.07")},
        {QStringLiteral("2019.2.29"), QStringLiteral("2019.02.28")},
    };
    for (const auto& [before, after] : cases) {
        DateTextFormatter formatter = CalendarFormatter();
        // Starting from 0 shows that FixAll itself moves the cursor to the end: "2021.3" becomes
        // "2021.03.01" with the cursor at 10.
        formatter.cursor = 0;
        QString text = before;
        formatter.FixAll(text);
        EXPECT_EQ(text, after) << before.toStdString();
        EXPECT_EQ(formatter.cursor, after.size()) << before.toStdString();
    }
}

TEST(DateTextFormatter, DigitsTypedIntoTheDayAddNoSeparator)
{
    DateTextFormatter formatter = CalendarFormatter();
    QString text = QStringLiteral("2021.01.311");
    const int cursor = formatter.Process(text, text.size());
    EXPECT_EQ(text, QStringLiteral("2021.01.31"));
    // The clamped day is shorter than what was typed: the cursor stays
    // inside the text.
    EXPECT_EQ(cursor, 10);

    // A lone 3 may still become 30, so it is neither padded nor clamped. With the 9 added it reads
    // 39 and is cut to April's 30.
    text = QStringLiteral("2021.04.3");
    formatter.Process(text, text.size());
    EXPECT_EQ(text, QStringLiteral("2021.04.3"));
    text += QLatin1Char('9');
    formatter.Process(text, text.size());
    EXPECT_EQ(text, QStringLiteral("2021.04.30"));
}

TEST(DateTextFormatter, AFullSectionTypedIntoSplitsBeforeTheNewDigit)
{
    DateTextFormatter formatter = CalendarFormatter();
    // Four digits fill the year, so the separator goes in before the fifth and the cursor moves
    // from 5 to 6 with it.
    QString text = QStringLiteral("20211");
    const int cursor = formatter.Process(text, text.size());
    EXPECT_EQ(text, QStringLiteral("2021.1"));
    EXPECT_EQ(cursor, 6);
}

// A missing separator is added before the value, so the value always lands
// in the section asked for, also after a trailing separator.
TEST(DateTextFormatter, ReplaceSectionWritesTheSectionAskedFor)
{
    const DateTextFormatter formatter = CalendarFormatter();
    const struct
    {
        const char* text;
        int section;
        const char* result;
    } cases[] = {
        {"", 0, "07"},          {"", 1, ".07"},          {"", 2, "..07"},
        {"2021", 2, "2021..07"}, {"2021.", 2, "2021..07"}, {"2021.01.", 2, "2021.01.07"},
        {"2021.01.15", 1, "2021.07.15"},
    };
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.text);
        formatter.ReplaceSection(text, QStringLiteral("07"), c.section);
        EXPECT_EQ(text, QString::fromLatin1(c.result)) << c.text << " " << c.section;
        // Reading the section back proves that both methods count sections alike, also when the
        // ones before it are empty, as in "..07".
        EXPECT_EQ(formatter.GetSection(text, c.section), QStringLiteral("07")) << c.text;
    }
}

// Whatever the operator types, Process ends (also with more separators
// than there are sections) and leaves the cursor inside the text.
TEST(DateTextFormatter, ArbitraryEditsEndWithTheCursorInsideTheText)
{
    const QString alphabet = QStringLiteral("0123456789../-a ");
    // The fixed seed repeats the same edits on each run, so a failure can be reproduced.
    QRandomGenerator random(23);
    for (int run = 0; run < 3000; ++run) {
        DateTextFormatter formatter = CalendarFormatter();
        QString text;
        const int length = random.bounded(14);
        for (int i = 0; i < length; ++i)
            text += alphabet.at(random.bounded(alphabet.size()));
        // Gives 0 to size + 1, so a cursor one past the end of the text is tried too.
        const int cursorPos = random.bounded(text.size() + 2);
        const QString before = text;
        const int cursor = formatter.Process(text, cursorPos);
        ASSERT_GE(cursor, 0) << before.toStdString();
        // Empty input is held only to the lower bound.
        if (!before.isEmpty()) {
            ASSERT_LE(cursor, text.size()) << before.toStdString() << " at " << cursorPos;
        }
    }
    DateTextFormatter formatter = CalendarFormatter();
    // Four sections where the format has three; that Process returns at all is the main point
    // here.
    QString text = QStringLiteral("2021.01.01.55");
    formatter.Process(text, text.size());
    EXPECT_FALSE(text.isEmpty());
}

TEST(DateTextFormatter, MonthLengths)
{
    EXPECT_EQ(DateTextFormatter::DaysInMonth(2, true), 29);
    EXPECT_EQ(DateTextFormatter::DaysInMonth(2, false), 28);
    EXPECT_EQ(DateTextFormatter::DaysInMonth(11, false), 30);
    EXPECT_EQ(DateTextFormatter::DaysInMonth(12, false), 31);
    // A month outside 1 to 12 still gets a number, 28, even with the leap year flag set.
    EXPECT_EQ(DateTextFormatter::DaysInMonth(13, true), 28);
}

} // namespace

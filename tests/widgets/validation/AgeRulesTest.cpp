/*
 * Checks the age decisions against fixed pairs of birth date and current day, so that the results
 * don't depend on the clock; only the last two checks use today's date. IsAdult asks for 18 years
 * and a birth year from 1900 to 2099, and IsOfMinimumAge either follows it or asks for 13 years.
 */
#include "widgets/validation/AgeRules.h"

#include <gtest/gtest.h>

namespace {

QDate Day(int year, int month, int day)
{
    return QDate(year, month, day);
}

TEST(AgeRules, AdultTable)
{
    // Someone born on 29 February comes of age on 28 February in a common year: 2008-02-29 counts
    // as adult on 2026-02-28, but not the day before. An invalid date is never adult.
    struct Case
    {
        const char* name;
        QDate birth;
        QDate today;
        bool adult;
    };
    const Case cases[] = {
        {"18th birthday", Day(2006, 6, 15), Day(2024, 6, 15), true},
        {"a day before it", Day(2006, 6, 16), Day(2024, 6, 15), false},
        {"a day after it", Day(2006, 6, 14), Day(2024, 6, 15), true},
        {"29 February in a common year, 27th", Day(2008, 2, 29), Day(2026, 2, 27), false},
        {"29 February in a common year, 28th", Day(2008, 2, 29), Day(2026, 2, 28), true},
        {"29 February in a common year, 1 March", Day(2008, 2, 29), Day(2026, 3, 1), true},
        {"29 February in a leap year", Day(2008, 2, 29), Day(2026 + 2, 2, 28), true},
        {"last day of 1899", Day(1899, 12, 31), Day(2024, 6, 15), false},
        {"first day of 1900", Day(1900, 1, 1), Day(2024, 6, 15), true},
        {"2099 when of age", Day(2099, 1, 1), Day(2120, 1, 1), true},
        {"2100", Day(2100, 1, 1), Day(2130, 1, 1), false},
        {"after today", Day(2024, 6, 16), Day(2024, 6, 15), false},
        {"no date", QDate(), Day(2024, 6, 15), false},
        {"empty text", QDate::fromString(QString(), QStringLiteral("yyyy.M.d")), Day(2024, 6, 15), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAdult(c.birth, c.today), c.adult) << c.name;
}

TEST(AgeRules, MinimumAgeFollowsTheEdition)
{
    const QDate today = Day(2024, 6, 15);
    for (const QDate& birth : {Day(2006, 6, 15), Day(2006, 6, 16), Day(2011, 6, 15), Day(1900, 1, 1)})
        EXPECT_EQ(IsOfMinimumAge(birth, today, true), IsAdult(birth, today)) << birth.toString().toStdString();
    // With false the limit is 13 years: 2011-06-15 is exactly 13 on 2024-06-15, and one day
    // younger is refused.
    EXPECT_TRUE(IsOfMinimumAge(Day(2011, 6, 15), today, false));
    EXPECT_TRUE(IsOfMinimumAge(Day(2011, 6, 14), today, false));
    EXPECT_FALSE(IsOfMinimumAge(Day(2011, 6, 16), today, false));
    // Without the third argument the edition decides, so a 13-year-old passes only outside the
    // regional one.
    EXPECT_EQ(IsOfMinimumAge(Day(2011, 6, 15), today), !IsRegionalEdition());
    // Today's date is the default.
    EXPECT_TRUE(IsAdult(QDate::currentDate().addYears(-18)));
    EXPECT_FALSE(IsAdult(QDate::currentDate().addYears(-18).addDays(1)));
}

} // namespace

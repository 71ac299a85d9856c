/*
 * Checks the text TimestampName builds from a date, a separator and a time, first with fixed
 * moments and then with the clock it reads when no moment is given.
 */
#include "Sources/Utils/Threads/TimestampName.h"

#include <QDateTime>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QDateTime At(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

TEST(TimestampName, FormatsEveryNumberTwoDigitsWide)
{
    struct Case { QDateTime when; QString separator; QString expected; };
    // The year keeps its last two digits, so 2105 gives 05, and small numbers are padded: 9:04:03
    // becomes 090403.
    const Case cases[] = {
        {At(2023, 5, 7, 9, 4, 3), "_", "230507_090403"},
        {At(2029, 12, 31, 23, 59, 59), "", "291231235959"},
        {At(2000, 1, 1, 0, 0, 0), "-", "000101-000000"},
        {At(2105, 10, 2, 12, 30, 5), " at ", "051002 at 123005"},
        // A separator with argument markers stays as it is.
        {At(2023, 5, 7, 9, 4, 3), "%1", "230507%1090403"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimestampName(c.separator, c.when).toStdString(), c.expected.toStdString());
}

TEST(TimestampName, UsesTheCurrentLocalTime)
{
    // The clock may tick during the call, so readings on both sides bracket the stamp instead of
    // one exact value being expected.
    const QDateTime before = QDateTime::currentDateTime();
    const QString name = TimestampName("_");
    const QDateTime after = QDateTime::currentDateTime();

    // The fixed width checked here is what lets the string comparison below follow time order.
    ASSERT_TRUE(QRegularExpression("^\\d{6}_\\d{6}$").match(name).hasMatch()) << name.toStdString();
    // The stamp lies between two readings of the clock (second resolution).
    EXPECT_TRUE(name == TimestampName("_", before) || name == TimestampName("_", after)
                || (TimestampName("_", before) < name && name < TimestampName("_", after)))
        << name.toStdString();
}

} // namespace

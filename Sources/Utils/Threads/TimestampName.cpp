#include "Sources/Utils/Threads/TimestampName.h"

#include <QDateTime>

namespace {

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QChar('0'));
}

} // namespace

QString TimestampName(const QString& separator)
{
    return TimestampName(separator, QDateTime::currentDateTime());
}

QString TimestampName(const QString& separator, const QDateTime& localTime)
{
    const QDate date = localTime.date();
    const QTime time = localTime.time();
    // Joined rather than filled into one template, so a separator holding
    // "%" markers cannot capture the numbers that follow it.
    return TwoDigits(date.year() % 100) + TwoDigits(date.month()) + TwoDigits(date.day())
         + separator
         + TwoDigits(time.hour()) + TwoDigits(time.minute()) + TwoDigits(time.second());
}

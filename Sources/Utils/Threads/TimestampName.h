#pragma once

#include <QString>

class QDateTime;

// Local date and time as a file-name stamp: two-digit year, month and day,
// the separator, then hour, minute and second, each number two digits wide
// ("230507_090403" with the separator "_").
QString TimestampName(const QString& separator);

// The same stamp for a given local date and time.
QString TimestampName(const QString& separator, const QDateTime& localTime);

#include "Sources/Utils/DataPaths/DataPaths.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace {

const char* const kProgramFolder = "Velmora";

// Qt appends "/<organisation>/<application>" to the location once the names
// are known (the executable's name at the latest, once the application
// object exists). Dropping exactly that tail gives one folder whenever the
// path is computed, including before the program's entry runs. The case of
// the path is kept: the file system here is case-sensitive.
QString ApplicationDataBase()
{
    QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QString tail;
    const QString organisation = QCoreApplication::organizationName();
    if (!organisation.isEmpty())
        tail += QLatin1Char('/') + organisation;
    const QString application = QCoreApplication::applicationName();
    if (!application.isEmpty())
        tail += QLatin1Char('/') + application;
    if (!tail.isEmpty() && location.endsWith(tail))
        location.chop(tail.size());
    return location;
}

} // namespace

QString DataPaths::Join(const QString& first, const QString& second)
{
    if (second.isEmpty())
        return first;
    if (first.isEmpty())
        return second;
    return first + QLatin1Char('/') + second;
}

QString DataPaths::DataRoot(const QString& sub)
{
    return Join(Join(ApplicationDataBase(), QString::fromLatin1(kProgramFolder)), sub);
}

QString DataPaths::LogFile()
{
    return DataRoot(QStringLiteral("revidovuz_log.txt"));
}

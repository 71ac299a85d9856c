/*
 * Builds a time-stamped recording name and tries numbered variants until one is free on disk,
 * making the folder first if needed.
 */
#include "Sources/Utils/FileStream/RecordingNames.h"

#include "Sources/Utils/BinaryStreams/NativePath.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Threads/TimestampName.h"

#include <QDir>
#include <QFileInfo>

std::string MakeRecordingName(const char* folder, const char* extension, const char* createdLine)
{
    const QString folderName = QString::fromUtf8(folder);
    QDir current = QDir::current();
    if (!current.exists(folderName) && current.mkdir(folderName))
        LogHub::LogCString(createdLine, false);
    const QString base = folderName + QLatin1Char('\\') + TimestampName(QStringLiteral("_"));
    const QString suffix = QString::fromUtf8(extension);
    QString name = base + suffix;
    // The counter is appended to the bare base each time, so suffixes don't pile up: with base and
    // base_1 taken, the result is base_2.
    for (int n = 1; QFileInfo::exists(QString::fromStdString(ToNativePath(name.toUtf8().constData()))); ++n)
        name = base + QStringLiteral("_%1").arg(n) + suffix;
    return name.toStdString();
}

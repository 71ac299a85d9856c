#include "Sources/Utils/SystemUtils/ProcessList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FileUtils {

namespace {

QByteArray ReadSmallFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(64 * 1024);
}

void AddName(QStringList& names, const QString& name)
{
    if (!name.isEmpty() && !names.contains(name))
        names << name;
}

} // namespace

QStringList RunningProcessNames()
{
    QStringList all;
    const QDir proc("/proc");
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString base = "/proc/" + entry + "/";
        QStringList names;
        AddName(names, QString::fromUtf8(ReadSmallFile(base + "comm")).trimmed());
        const QByteArray commandLine = ReadSmallFile(base + "cmdline");
        const int end = commandLine.indexOf('\0');
        const QByteArray firstArgument = end < 0 ? commandLine : commandLine.left(end);
        AddName(names, QFileInfo(QString::fromUtf8(firstArgument)).fileName());
        AddName(names, QFileInfo(QFile::symLinkTarget(base + "exe")).fileName());
        all << names;
    }
    return all;
}

} // namespace FileUtils

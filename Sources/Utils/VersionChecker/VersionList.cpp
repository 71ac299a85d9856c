#include "Sources/Utils/VersionChecker/VersionList.h"

#include <QDebug>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <QUrl>
#include <QVersionNumber>

namespace VersionList {

namespace {

// A list of every release ever published stays far below this.
const qint64 kMaxListBytes = 1024 * 1024;
const int kFieldCount = 4;

} // namespace

bool Parse(const QString& path, std::vector<VersionEntry>& entries)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug().noquote() << "Error:" << file.errorString();
        return false;
    }
    if (file.size() > kMaxListBytes) {
        qDebug().noquote() << "Error: the version list is too large";
        return false;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        if (fields.size() < kFieldCount)
            return false;
        entries.push_back({fields[0], fields[1], fields[2]});
        qDebug().noquote() << fields[0] + QLatin1Char(' ') + fields[1] + QLatin1Char(' ') + fields[2];
    }
    return true;
}

void SelectNewest(const std::vector<VersionEntry>& entries, const QString& current, int& selected)
{
    QVersionNumber best = QVersionNumber::fromString(current);
    for (size_t i = 0; i < entries.size(); ++i) {
        const QVersionNumber version = QVersionNumber::fromString(entries[i].version);
        if (QVersionNumber::compare(version, best) > 0) {
            best = version;
            selected = static_cast<int>(i);
        }
    }
    qDebug().noquote() << "newest version:" << best.toString() << "selected:" << selected;
}

quint32 Checksum(const VersionEntry& entry)
{
    bool converted = false;
    const quint32 value = entry.checksum.toUInt(&converted, 10);
    return converted ? value : 0;
}

bool IsAcceptableInstallerUrl(const QString& url, const QString& listUrl)
{
    const QUrl installer(url, QUrl::StrictMode);
    const QString scheme = installer.scheme().toLower();
    if (!installer.isValid() || installer.isRelative() || installer.host().isEmpty())
        return false;
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && QUrl(listUrl).scheme().toLower() != QLatin1String("https");
}

} // namespace VersionList

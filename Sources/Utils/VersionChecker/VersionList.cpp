#include "Sources/Utils/VersionChecker/VersionList.h"

#include "Module/Cloud/Common/TransferLinks.h"
#include "Sources/Utils/LogHub/LogHub.h"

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

// An absolute address with a host, https or loopback http: the rule every
// address from outside is held to.
bool IsSecureOrLoopback(const QUrl& url, bool& plainHttp)
{
    plainHttp = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
    return cloudlinks::IsUsableLink(url);
}

} // namespace

bool Parse(const QString& path, std::vector<VersionEntry>& entries)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        LogHub::Log(QStringLiteral("Error: ") + file.errorString(), false);
        return false;
    }
    if (file.size() > kMaxListBytes) {
        LogHub::LogCString("Error: the version list is too large", false);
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
        LogHub::Log(fields[0] + QLatin1Char(' ') + fields[1] + QLatin1Char(' ') + fields[2], false);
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
    LogHub::Log(QStringLiteral("newest version: %1 selected: %2").arg(best.toString()).arg(selected), false);
}

quint32 Checksum(const VersionEntry& entry)
{
    bool converted = false;
    const quint32 value = entry.checksum.toUInt(&converted, 10);
    return converted ? value : 0;
}

bool IsAcceptableListUrl(const QString& url)
{
    bool plainHttp = false;
    return IsSecureOrLoopback(QUrl(url, QUrl::StrictMode), plainHttp);
}

bool IsAcceptableInstallerUrl(const QString& url, const QString& listUrl)
{
    bool installerPlain = false;
    if (!IsSecureOrLoopback(QUrl(url, QUrl::StrictMode), installerPlain))
        return false;
    bool listPlain = false;
    const bool listAcceptable = IsSecureOrLoopback(QUrl(listUrl, QUrl::StrictMode), listPlain);
    return !installerPlain || (listAcceptable && listPlain);
}

} // namespace VersionList

#include "Module/Cloud/Common/ProfilesDownloader/ProfilesDownloader.h"

#include "Module/Cloud/Common/DownloadService.h"
#include "Module/Cloud/Common/ProfilesDownloader/FirstZipEntry.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "widgets/progress/ProgressPlate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool ProfilesDownloader::Download(const QString& link, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);

    ShowProgressPlate(QString(), QString());
    DownloadService service;
    service.SetBodyLimit(kSizeLimit);
    QByteArray body;
    const bool fetched = service.DownloadToBuffer(link, body);
    HideProgressPlate();
    if (!fetched) {
        LogHub::Log(QStringLiteral("Profiles downloading failed: ") + service.GetStatus().ToString(), false);
        return false;
    }
    QByteArray entry;
    if (body.size() > kSizeLimit || !ReadFirstZipEntry(body, kSizeLimit, entry) || entry.isEmpty()) {
        LogHub::LogCString(" DownloadService Error: Can't decompress data ", false);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(entry) != entry.size() || !file.commit()) {
        LogHub::Log(QStringLiteral("Can't save profiles to:\n") + path, false);
        return false;
    }
    return true;
}

/*
 * Downloads a body into memory, unpacks the preset from it and writes that to disk. Download
 * removes the old file, fetches under a size cap, passes the body to ReadPreset and commits the
 * result through a QSaveFile, so the target path gets its content only at the last step.
 */
#include "Module/Cloud/Common/ProfilesDownloader/ProfilesDownloader.h"

#include "Module/Cloud/Common/DownloadService.h"
#include "Module/Cloud/Common/ProfilesDownloader/FirstZipEntry.h"
#include "Module/Cloud/Common/ReplyInflater.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/ProgressDisplay/ProgressDisplay.h"
#include "Sources/Utils/SaveFile/SafeCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool ProfilesDownloader::ReadPreset(const QByteArray& body, QByteArray& preset)
{
    if (body.size() > kSizeLimit)
        return false;
    // The copy is stored as a ZIP of one entry; the cloud may also hand out
    // the preset file itself gzip-compressed.
    const QByteArray inflated = cloud::UncompressReply(body);
    // A readable ZIP settles the answer: an empty entry is a failure and does not fall through to
    // the gzip case.
    if (ReadFirstZipEntry(inflated, kSizeLimit, preset))
        return !preset.isEmpty();
    // An unchanged body means there was nothing to decompress, so a plain file that is neither ZIP
    // nor gzip is refused.
    if (inflated == body || inflated.size() > kSizeLimit)
        return false;
    preset = inflated;
    return !preset.isEmpty();
}

bool ProfilesDownloader::Download(const QString& link, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);

    vprogress::ShowPlate(QString(), QString());
    DownloadService service;
    service.SetBodyLimit(kSizeLimit);
    QByteArray body;
    const bool fetched = service.DownloadToBuffer(link, body);
    // Hidden before the result is looked at, so the plate goes away on failure too.
    vprogress::HidePlate();
    if (!fetched) {
        LogHub::Log(QStringLiteral("Profiles downloading failed: ") + service.GetStatus().ToString(), false);
        return false;
    }
    QByteArray entry;
    if (!ReadPreset(body, entry)) {
        LogHub::LogCString(" DownloadService Error: Can't decompress data ", false);
        return false;
    }
    QSaveFile file(path);
    const bool opened = file.open(QIODevice::WriteOnly);
    // A short write cancels the save, which makes the commit fail and discards the partial data.
    if (opened && file.write(entry) != entry.size())
        file.cancelWriting();
    if (!opened || !SafeCommit(file)) {
        LogHub::Log(QStringLiteral("Can't save profiles to:\n") + path, false);
        return false;
    }
    return true;
}

#include "Module/Cloud/Common/ProfilesDownloader/FirstZipEntry.h"

#include <QBuffer>

#include <quazip5/quazip.h>
#include <quazip5/quazipfile.h>

bool ReadFirstZipEntry(const QByteArray& archive, qint64 limit, QByteArray& entry)
{
    entry.clear();
    QByteArray copy = archive;
    QBuffer buffer(&copy);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip) || !zip.goToFirstFile())
        return false;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The header's sizes come from the sender: the cap is kept on what
    // actually inflates.
    QByteArray bytes;
    char chunk[64 * 1024];
    bool ok = true;
    for (;;) {
        const qint64 read = file.read(chunk, sizeof(chunk));
        if (read < 0) {
            ok = false;
            break;
        }
        if (read == 0)
            break;
        if (bytes.size() + read > limit) {
            ok = false;
            break;
        }
        bytes.append(chunk, static_cast<int>(read));
    }
    file.close();
    // A damaged stream or a CRC mismatch shows only at the close.
    if (!ok || file.getZipError() != UNZ_OK)
        return false;
    zip.close();
    entry = bytes;
    return true;
}

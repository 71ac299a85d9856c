// The check a peer's recording path passes before the coordinator keeps it
// (and booth mode may delete it): whatever is accepted lies inside the
// receive folder.
#include "Sources/Mesh/FileFusion/ReceivedRecordings.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const bool ready = QDir().mkpath(dir.filePath("received/sub")) && QDir().mkpath(dir.filePath("outside"));
    if (!ready)
        return 0;
    const QString folder = QFileInfo(dir.filePath("received")).canonicalFilePath();
    const QString path = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const QString kept = receivedrecordings::ContainedRecordingPath(folder, path);
    if (kept.isEmpty())
        return 0;
    const QString cleaned = QDir::cleanPath(kept);
    if (!cleaned.startsWith(folder + "/"))
        std::abort();
    return 0;
}

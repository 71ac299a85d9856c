#include "Sources/Utils/SystemUtils/DiskSpaceProvider.h"
#include "Sources/Utils/SystemUtils/FileUtils.h"
#include "widgets/messagebox/ShowMessageFromAnyThread.h"

#include <QDir>

namespace FileUtils {

bool CheckDiskSpace(const QString& folder, float requiredMb)
{
    if (!QDir(folder).exists()) {
        ShowMessageFromAnyThread(FolderNotAvailableText(folder));
        return false;
    }
    if (!(requiredMb > FreeSpaceMb(folder)))
        return true;
    QString volume = GetDiskSpaceProvider()->VolumeName(folder);
    if (volume.isEmpty())
        volume = folder;
    ShowMessageFromAnyThread(NotEnoughSpaceText(volume, requiredMb));
    return false;
}

} // namespace FileUtils

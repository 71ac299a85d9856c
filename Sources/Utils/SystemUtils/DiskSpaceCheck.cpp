/*
 * Checks a folder for free space and shows the operator a message when the folder is missing or
 * the space falls short.
 */
#include "Sources/Utils/OperatorPrompts/OperatorPrompt.h"
#include "Sources/Utils/SystemUtils/DiskSpaceProvider.h"
#include "Sources/Utils/SystemUtils/FileUtils.h"

#include <QDir>

namespace FileUtils {

bool CheckDiskSpace(const QString& folder, float requiredMb)
{
    if (!QDir(folder).exists()) {
        operatorprompt::ShowMessage(FolderNotAvailableText(folder));
        return false;
    }
    // Exactly the required amount is enough.
    if (!(requiredMb > FreeSpaceMb(folder)))
        return true;
    // The message names the folder when the volume has no name.
    QString volume = GetDiskSpaceProvider()->VolumeName(folder);
    if (volume.isEmpty())
        volume = folder;
    operatorprompt::ShowMessage(NotEnoughSpaceText(volume, requiredMb));
    return false;
}

} // namespace FileUtils

#include "Sources/Utils/SystemUtils/DiskSpaceProvider.h"
#include "Sources/Utils/SystemUtils/FileUtils.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/GuiThreadCall.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QDir>

namespace FileUtils {

namespace {

void ShowMessage(const QString& text)
{
    RunOnGuiThread([&text] {
        VexaMessageBox box(QString(), text, nullptr);
        ExecMessageBox(&box);
    });
}

} // namespace

bool CheckDiskSpace(const QString& folder, float requiredMb)
{
    if (!QDir(folder).exists()) {
        ShowMessage(FolderNotAvailableText(folder));
        return false;
    }
    if (!(requiredMb > FreeSpaceMb(folder)))
        return true;
    QString volume = GetDiskSpaceProvider()->VolumeName(folder);
    if (volume.isEmpty())
        volume = folder;
    ShowMessage(NotEnoughSpaceText(volume, requiredMb));
    return false;
}

} // namespace FileUtils

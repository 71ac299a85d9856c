/*
 * Keeps one process-wide ISessionScreens object and maps session folders to their current data
 * paths. Getting and installing the screens use the same mutex, and callers receive a shared
 * pointer, so a strategy still holding the old screens keeps them alive after a swap. Until others
 * are installed, the headless screens answer.
 */
#include "formats/session/strategies/SessionScreens.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SystemUtils/FileUtils.h"

#include <mutex>

namespace sessionstrategy {

namespace {

std::mutex& ScreensMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Hands out a reference to the shared slot itself, so ScreensMutex must be held while it is read
// or replaced.
std::shared_ptr<ISessionScreens>& Installed()
{
    static std::shared_ptr<ISessionScreens> screens = std::make_shared<HeadlessSessionScreens>();
    return screens;
}

} // namespace

QString FolderPath(SessionFolder folder)
{
    switch (folder) {
    case SessionFolder::Scans:
        return DataPaths::Scans();
    case SessionFolder::HeadScans:
        return DataPaths::HeadScans();
    case SessionFolder::FullBody:
        return DataPaths::FullBody();
    case SessionFolder::TurntableScans:
        return DataPaths::TurntableScans();
    case SessionFolder::ImportedModels:
        return DataPaths::ImportedModels();
    case SessionFolder::View3D:
        return DataPaths::View3D();
    }
    // Reached only by a value that is none of the enumerators, since each of them returns above.
    return QString();
}

bool HeadlessSessionScreens::GetScanKind(int& kind)
{
    (void)kind;
    return false;
}

bool HeadlessSessionScreens::SetScanKind(int kind)
{
    (void)kind;
    return false;
}

void HeadlessSessionScreens::SetTurntableChoice(const QString& choice)
{
    (void)choice;
}

bool HeadlessSessionScreens::EnsureFolder(SessionFolder folder)
{
    const QString path = FolderPath(folder);
    if (FileUtils::EnsureDir(path))
        return true;
    ShowCantAccessPath(path);
    return false;
}

void HeadlessSessionScreens::ShowCantAccessPath(const QString& folder)
{
    LogHub::Log(QStringLiteral("Can't access path: ") + folder, true);
}

void InstallSessionScreens(std::shared_ptr<ISessionScreens> screens)
{
    std::lock_guard<std::mutex> lock(ScreensMutex());
    Installed() = screens ? std::move(screens) : std::make_shared<HeadlessSessionScreens>();
}

std::shared_ptr<ISessionScreens> GetSessionScreens()
{
    std::lock_guard<std::mutex> lock(ScreensMutex());
    // The pointer is copied under the lock, but calls on the screens run outside it, so one that
    // waits for the operator does not block other threads here.
    return Installed();
}

} // namespace sessionstrategy

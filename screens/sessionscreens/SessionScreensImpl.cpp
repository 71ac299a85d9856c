/*
 * Connects the session strategies to the screens they depend on: the scan and turntable choosers
 * and the data folder questions. Chooser access goes through RunOnGuiThread, so a strategy may
 * call it from a worker task, while folder requests go straight to VexaDataFolders.
 * InstallSessionScreens registers one shared instance.
 */
#include "screens/sessionscreens/SessionScreensImpl.h"

#include "screens/choosescan/VexaChooseScanMode.h"
#include "screens/chooseturntable/VexaChooseTurntableMode.h"
#include "screens/settings/datafolders/VexaDataFolders.h"
#include "viewmodes/modes/ModeClasses.h"
#include "viewmodes/modes/ModePrototype.h"
#include "widgets/messagebox/GuiThreadCall.h"

using sessionstrategy::SessionFolder;

namespace {
constexpr int kChooseScanComponent = 7;
constexpr int kChooseTurntableComponent = 8;
} // namespace

bool SessionScreensImpl::GetScanKind(int& kind)
{
    // Captured by reference and read after the call, which relies on RunOnGuiThread finishing the
    // lambda before it returns. Without a chooser screen, kind keeps the caller's value and the
    // result is false.
    bool found = false;
    RunOnGuiThread([&] {
        if (auto* chooser = GetChooseScanDialog(kChooseScanComponent)) {
            kind = chooser->ChosenScanType();
            found = true;
        }
    });
    return found;
}

bool SessionScreensImpl::SetScanKind(int kind)
{
    bool found = false;
    RunOnGuiThread([&] {
        if (auto* chooser = GetChooseScanDialog(kChooseScanComponent)) {
            chooser->SetChosenScanType(kind);
            found = true;
        }
    });
    return found;
}

void SessionScreensImpl::SetTurntableChoice(const QString& choice)
{
    // With no turntable chooser the choice is dropped silently; unlike SetScanKind, the caller is
    // not told.
    RunOnGuiThread([&] {
        if (auto* chooser = GetModeScreen<VexaChooseTurntableMode>(kChooseTurntableComponent))
            chooser->SetTurntableType(choice);
    });
}

bool SessionScreensImpl::EnsureFolder(SessionFolder folder)
{
    switch (folder) {
    case SessionFolder::Scans:
        return VexaDataFolders::AskScansFolder(nullptr);
    case SessionFolder::HeadScans:
        return VexaDataFolders::AskHeadScansFolder(nullptr);
    case SessionFolder::FullBody:
        return VexaDataFolders::AskFullBodyFolder(nullptr);
    case SessionFolder::TurntableScans:
        return VexaDataFolders::AskTurntableScansFolder(nullptr);
    case SessionFolder::ImportedModels:
        return VexaDataFolders::AskImportedModelsFolder(nullptr);
    case SessionFolder::View3D:
        return VexaDataFolders::AskView3DFolder(nullptr);
    }
    // A folder value without a case above counts as not available.
    return false;
}

void SessionScreensImpl::ShowCantAccessPath(const QString& folder)
{
    VexaDataFolders::ShowCantAccessPath(folder);
}

void InstallSessionScreens()
{
    sessionstrategy::InstallSessionScreens(std::make_shared<SessionScreensImpl>());
}

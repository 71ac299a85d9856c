/*
 * Wraps a mode's start-up and shutdown in the splash, reports a failed depth-fusion set-up, and
 * controls tool-bar nodes through their lock.
 */
#include "screens/liveview/InitializingApp.h"

#include "screens/liveview/IntelDeviceSetUp.h"

#include "Sources/Utils/VexaInit/Status/StartupStatus.h"
#include "Sources/Utils/VexaInit/Status/VexaInitUtils.h"
#include "screens/mainwindow/splash/VexaSlogan.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/host/IVexaToolBar.h"

bool InitializingApp::InitWithSplash()
{
    ShowSplash();
    const bool initialised = Init();
    HideSplash();
    return initialised;
}

void InitializingApp::Close()
{
    ShowSplash();
    Release();
    HideSplash();
}

bool InitializingApp::InitForIntelDevices()
{
    const int status = liveview::SetUpIntelDevicesOnce();
    if (status == StartupStatus::Success)
        return true;
    VexaInitUtils::processStatus(status);
    return false;
}

void InitializingApp::SetToolBarVisible(int viewModeId, const std::shared_ptr<IVexaToolBar>& node, bool visible)
{
    if (!node)
        return;
    // Unlocking comes first so that the visibility change can take effect. For a mode that is not
    // current the visibility stays as it was, yet the lock still follows the request: hiding ends
    // locked, showing ends unlocked.
    node->SetLocked(false);
    if (viewModeId == GetCurrentViewModeId())
        node->SetVisible(visible);
    if (!visible)
        node->SetLocked(true);
}

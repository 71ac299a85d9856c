/*
 * Wraps a derived initializer's Init and Release between showing and hiding the splash, and turns
 * a failed depth-fusion status into a report to the user.
 */
#include "Sources/Utils/VexaInit/InitializingApp.h"

#include "Sources/Utils/VexaInit/Status/StartupStatus.h"
#include "Sources/Utils/VexaInit/Status/VexaInitUtils.h"
#include "Sources/Utils/VexaInit/VexaInitializer.h"
#include "screens/mainwindow/splash/VexaSlogan.h"

bool InitializingApp::InitWithSplash()
{
    ShowSplash();
    // Kept in a variable so that the splash is hidden after a failed Init too.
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
    const int status = VexaInitializer::InitForIntelDevices();
    if (status == StartupStatus::Success)
        return true;
    VexaInitUtils::processStatus(status);
    return false;
}

// The one-time OpenCL set-up of depth fusion, run when a depth-camera mode
// first opens.
#include "screens/liveview/IntelDeviceSetUp.h"

#include "Sources/Device/RealSense/IntelDevice/IntelManager.h"
#include "Sources/Device/RealSense/IntelVersionChecks.h"
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/VexaInit/Status/StartupTrace.h"
#include "Sources/Utils/VexaInit/Status/StartupStatus.h"
#include "screens/mainwindow/splash/VexaSlogan.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

namespace {

// Runs in dependent steps: the handle, the driver check, then the kernels. A failure after the
// first step releases the handle before returning, so that a second attempt can start again from
// InitCLUtils.
int InitOpenCL()
{
    CLUtils*& handle = CLUtils::Handle();
    if (!InitCLUtils(handle))
        return StartupStatus::OpenClInit;
    if (!CheckCLDriver(handle)) {
        ReleaseCLUtils(handle);
        return StartupStatus::OutdatedDriver;
    }
    bool loaded = false;
    // The setting picks one source without falling back to another; values other than 1 and 2 load
    // from files.
    switch (Settings::General().LoadKernelBinaries) {
    case 1: loaded = handle->LoadProgramsFromBinaries(); break;
    case 2: loaded = handle->LoadProgramsFromPackedSources(); break;
    default: loaded = handle->LoadProgramsFromFiles(); break;
    }
    if (!loaded) {
        ReleaseCLUtils(handle);
        return StartupStatus::OpenClKernels;
    }
    return StartupStatus::Success;
}

void ShowTitled(const QString& text)
{
    VexaMessageBox box(QStringLiteral("Orbiquant"), text);
    ExecMessageBox(&box);
}

} // namespace

int liveview::SetUpIntelDevicesOnce()
{
    static bool done = false;
    static int status = StartupStatus::Success;
    if (done)
        return status;

    StartupTrace trace("InitForIntelDevices");
    // Raised before the work starts, so a call arriving during set-up returns the current status
    // instead of starting a second one. A failure is kept as well and is not tried again in this
    // process.
    done = true;
    ShowSplash();
    if (CheckRealSenseSdkVersion())
        CheckDcmVersions();
    devicecreator::JoinIntelCameras();

    status = InitOpenCL();
    // Whatever the first failure was, one more attempt follows with the adapter setting changed.
    // The setting stays at 3 afterwards, and the second result replaces the first.
    if (status != StartupStatus::Success) {
        Settings::General().PreferredAdapter = 3;
        status = InitOpenCL();
    }
    if (status == StartupStatus::Success) {
        const CLUtils& cl = CLUtils::Instance();
        if (cl.IsLowMemory())
            ShowTitled(QStringLiteral("#CLLowMemory"));
        if (Settings::General().ShowAdapterInfo)
            ShowTitled(cl.GetAdaptersInfo());
    }
    HideSplash();
    return status;
}

// The one-time OpenCL set-up of depth fusion, run when a depth-camera mode
// first opens.
#include "Sources/Utils/VexaInit/VexaInitializer.h"

#include "Sources/Device/RealSense/RealSenseSdk.h"
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/VexaInit/StartupTrace.h"
#include "Sources/Utils/VexaInit/Status/StartupStatus.h"
#include "screens/mainwindow/splash/VexaSlogan.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

namespace {

int SetUpFusionOpenCL()
{
    CLContextHolder& holder = CLUtils::Instance();
    if (!CLUtils::Create(holder))
        return StartupStatus::OpenClInit;
    if (!CLUtils::IsDriverSupported(holder)) {
        CLUtils::Release(holder);
        return StartupStatus::OutdatedDriver;
    }
    bool loaded = false;
    switch (Settings::General().LoadKernelBinaries) {
    case 1: loaded = CLUtils::LoadKernelBinaries(holder); break;
    case 2: loaded = CLUtils::LoadPackedKernelBinaries(holder); break;
    default: loaded = CLUtils::LoadKernelSources(holder); break;
    }
    if (!loaded) {
        CLUtils::Release(holder);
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

int VexaInitializer::InitForIntelDevices()
{
    static bool done = false;
    static int status = StartupStatus::Success;
    if (done)
        return status;

    StartupTrace trace("InitForIntelDevices");
    done = true;
    ShowSplash();
    if (IsRealSenseSdkVersionSupported())
        IsDcmVersionSupported();

    status = SetUpFusionOpenCL();
    if (status != StartupStatus::Success) {
        Settings::General().PreferredAdapter = 3;
        status = SetUpFusionOpenCL();
    }
    if (status == StartupStatus::Success) {
        const CLContextHolder& holder = CLUtils::Instance();
        if (CLUtils::IsLowMemory(holder))
            ShowTitled(QStringLiteral("#CLLowMemory"));
        if (Settings::General().ShowAdapterInfo)
            ShowTitled(CLUtils::DeviceDescription(holder));
    }
    HideSplash();
    return status;
}

// The start-up checks of the engines and services: GPU, render system,
// image-processing engine, error-event client and network.
#include "Sources/Utils/VexaInit/VexaInitializer.h"

#include "Module/Cloud/Common/ConnectionChecks/ApiConnectionCheck.h"
#include "Module/Filtering/Device/GpuCheck.h"
#include "Sources/Utils/AppVersion/AppVersion.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Languages/ProductTexts.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Raven/Raven.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/VexaInit/StartupRules.h"
#include "Sources/Utils/VexaInit/Status/StartupTrace.h"
#include "Sources/Utils/VexaInit/ImgProc/ImgProcStartup.h"
#include "Sources/Utils/VexaInit/Status/StartupStatus.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "render/surface/RenderSurface.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QSysInfo>
#include <qopengl.h>

int VexaInitializer::GPUCheck()
{
    StartupTrace trace("GPUCheck");
    const bool found = SelectOpenCLDeviceByVendor(Settings::General().PreferredAdapter);
    return found ? StartupStatus::Success : StartupStatus::GpuCheckFailed;
}

int VexaInitializer::InitRender()
{
    StartupTrace trace("InitRender");
    RenderSystem& render = RenderSystem::Instance();
    render.Init();
    if (!render.Check()) {
        LogHub::LogCString("RenderSystem Check Failed", false);
        return StartupStatus::RenderCheckFailed;
    }
    VexaRender::RenderManager* manager = render.Manager();
    if (!manager->GetContext()) {
        LogHub::LogCString("OpenGL Context is null", false);
        return StartupStatus::RenderCheckFailed;
    }
    if (!manager->Functions()) {
        LogHub::LogCString("OpenGL Functions are null", false);
        return StartupStatus::RenderCheckFailed;
    }
    const QString renderer = manager->GlString(GL_RENDERER);
    const QString vendor = manager->GlString(GL_VENDOR);
    const QString version = manager->GlString(GL_VERSION);
    LogHub::Log(renderer, false);
    LogHub::Log(vendor, false);
    LogHub::Log(version, false);
    Raven* raven = Raven::Instance();
    raven->SetTag(QStringLiteral("GPU"), renderer);
    raven->SetTag(QStringLiteral("GPU_vendor"), vendor);
    raven->SetTag(QStringLiteral("GPU_version"), version);
    return StartupStatus::Success;
}

int VexaInitializer::InitImageProcLib()
{
    StartupTrace trace("InitImageProcLib");
    VexaRender::RenderManager* manager = RenderSystem::Instance().Manager();
    // Its OpenCL program builds take the crash handlers back themselves.
    return StartImgProcLib(*VexaImgProc::GetImgProcLib(), manager, manager ? manager->GetRenderWidget() : nullptr,
                           InstallGpuProcessors);
}

void VexaInitializer::InitSentryClient()
{
    StartupTrace trace("InitSentryClient");
    ConfigureErrorClient();

    const QString client = QStringLiteral("%1: %2").arg(QStringLiteral("Raven-Qt"), QStringLiteral("0.2"));
    const QString build = QStringLiteral("%1: %2").arg(GetPlainApplicationName(), AppVersion::String());
    const QString os = QStringLiteral("%1 %2").arg(QSysInfo::productType(), QSysInfo::productVersion());
    const QString cpu = QSysInfo::currentCpuArchitecture();
    const QString ram = GetRamText();
    const QString cpuName = GetCpuName();

    LogHub::Log(build, false);
    LogHub::Log(QStringLiteral("Build version: %1").arg(AppVersion::Build()), false);
    LogHub::Log(os, false);
    LogHub::Log(cpuName, false);
    LogHub::Log(cpu, false);
    LogHub::Log(ram, false);

    Raven* raven = Raven::Instance();
    raven->SetTag(QStringLiteral("build"), build);
    raven->SetTag(QStringLiteral("sentry_client"), client);
    raven->SetTag(QStringLiteral("OS"), os);
    raven->SetTag(QStringLiteral("CPU"), cpu);
    if (!cpuName.isEmpty())
        raven->SetTag(QStringLiteral("CPU_ext"), cpuName);
    raven->SetTag(QStringLiteral("RAM"), ram);
    raven->SetTag(QStringLiteral("Debug"), QStringLiteral("0"));
}

int VexaInitializer::CheckConnection()
{
    StartupTrace trace("CheckConnection");
    int bits = 0;
    const bool connected = NetworkCheck::CheckConnection(bits);
    LogHub::LogCString("IP version is unknown", false);
    if (connected)
        return StartupStatus::Success;
    const QString text = StartupRules::ConnectionFailureText(bits);
    if (!text.isEmpty()) {
        VexaMessageBox box(QString(), text);
        ExecMessageBox(&box);
        LogHub::Log(text, false);
    }
    return StartupStatus::NetworkFailed;
}

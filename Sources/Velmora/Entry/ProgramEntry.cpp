#include "Sources/Velmora/Entry/ProgramEntry.h"

#include "Sources/Velmora/Entry/WebEngineSandbox.h"

#include "Sources/Velmora/Entry/CrashReporting/ProgramCrashReporting.h"

#include "Sources/Utils/CrashReporter/CrashReporter.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/Languages/ProductTexts.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Raven/Raven.h"
#include "Sources/Utils/VexaInit/Guard/SingleInstanceGuard.h"
#include "Sources/Utils/VexaInit/Monitors/MonitorInfo.h"
#include "Sources/Utils/VexaInit/Status/StartupStatus.h"
#include "Sources/Utils/VexaInit/Status/VexaInitUtils.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "Sources/Utils/VexaInit/VexaInitializer.h"
#include "Sources/Velmora/Entry/TerminationRequests.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "render/system/SurfaceFormat.h"
#include "screens/mainwindow/splash/VexaSlogan.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "widgets/icons/WidgetIconResources.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

#include <unistd.h>

#include <memory>

std::vector<std::string>& CommandLineArguments()
{
    static std::vector<std::string> arguments;
    return arguments;
}

const char* ApplicationKey()
{
    return IsRegionalEdition() ? "VELMORA_RU" : "VELMORA";
}

namespace {

// Qt looks for plugins in these folders beside the program too. They are
// resolved against the program's folder, never the working folder, so the
// folder a user starts the program from cannot supply code to load.
void AddProgramLibraryPaths()
{
    QStringList paths = QCoreApplication::libraryPaths();
    for (const char* folder : {"", "imageformats", "platforms", "plugins"}) {
        const QString path = FixedDataPaths::AppDir(QString::fromLatin1(folder));
        if (!paths.contains(path))
            paths.append(path);
    }
    QCoreApplication::setLibraryPaths(paths);
}

void RegisterResources()
{
    RegisterBuiltInDefaults();
    InitWidgetIconResources();
}

// Just enough of start-up to show a styled, translated message; reads the
// user's settings but writes nothing, and opens no log file.
int LeaveAsSecondInstance()
{
    VexaInitializer::LoadSettings();
    VexaInitializer::LoadUserSettings();
    VexaInitializer::LoadFonts();
    VexaInitializer::ApplyLanguage();
    VexaInitializer::ApplyStyle();
    VexaInitializer::ConfigureErrorClient();
    VexaInitUtils::processStatus(StartupStatus::AnotherInstance);
    return -1;
}

// How often the crash handlers are checked for a library's taking their place.
constexpr int kCrashHandlersCheckMs = 2000;

// Crash reporting, the initializer, the main window, the event loop and the
// ordered shut-down.
int RunFirstInstance(QApplication& application, const QString& startLine)
{
    // Each OpenCL program build takes the handlers back itself, right after
    // the compiler it loads has put its own over them.
    if (const int crashStatus = programcrash::Start())
        VexaInitUtils::processStatus(crashStatus);
    // Libraries loaded by other steps may do the same, and theirs let an
    // abort end the process without a note: a timer takes them back too.
    QTimer crashHandlers;
    QObject::connect(&crashHandlers, &QTimer::timeout, [] { CrashReporter::Reassert(); });
    crashHandlers.start(kCrashHandlersCheckMs);

    int exitCode = 0;
    VexaInitializer initializer(&application, 0);
    const int status = initializer.Init();
    // Once the log is open: why the web engine runs as it does.
    if (!startLine.isEmpty())
        LogHub::Log(startLine, false);
    if (status != StartupStatus::Success) {
        if (VexaSlogan::Instance().IsShown())
            HideSplash();
        VexaInitUtils::processStatus(status);
        // The engine's preview holds GL objects of the render widget.
        VexaImgProc::GetImgProcLib()->Shutdown();
        VexaSlogan::Destroy();
        return -1;
    }

    ShowSplash();
    QCoreApplication::processEvents();
    std::shared_ptr<TemporaryStorage> storage = initializer.InitTemporatyStorage();
    if (!storage) {
        initializer.Shutdown();
        return 0;
    }

    auto window = std::make_unique<Revidovuz>(storage, nullptr);
    window->setWindowTitle(GetApplicationName());
    HideSplash();
    window->show();
    // A request to quit that came during start-up would be lost by the
    // event loop, which forgets earlier quit calls.
    exitCode = TerminationRequests::Requested() ? 0 : QApplication::exec();
    LogHub::LogCString("Event loop ended", false);
    window->Clear();
    initializer.Shutdown();
    window.reset();
    storage.reset();
    return exitCode;
}

} // namespace

int RunVelmora(int argc, char** argv)
{
    TerminationRequests::InstallSignalHandlers();

    const std::vector<MonitorInfo> monitors = EnumerateMonitors(argc, argv);
    ApplyScaleFactor(monitors);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    CommandLineArguments().assign(argv, argv + argc);
    SetDefaultSurfaceFormat(false);
    AddProgramLibraryPaths();
    const QString sandboxLine = PrepareWebEngineSandbox(geteuid() == 0);

    int exitCode = 0;
    {
        QApplication application(argc, argv);
        RegisterResources();
        TerminationRequests::Attach(application);
        {
            SingleInstanceGuard guard(QString::fromLatin1(ApplicationKey()));
            exitCode = guard.TryToRun() ? RunFirstInstance(application, sandboxLine) : LeaveAsSecondInstance();
        }
        // Error events are posted in the background; give the last ones a
        // moment to leave before the network goes with the application.
        Raven* raven = Raven::Instance();
        if (raven->IsInitialized())
            raven->waitForIdle();
        TerminationRequests::Detach();
    }
    // The handlers stay until the process ends: a late SIGTERM must not
    // turn an orderly end into a kill.
    return exitCode;
}

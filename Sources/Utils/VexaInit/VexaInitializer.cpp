#include "Sources/Utils/VexaInit/VexaInitializer.h"

#include "Module/Cloud/Common/CloudWaitingDialog.h"
#include "Sources/Utils/CrashReporter/CrashReporter.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Languages/LanguageManager.h"
#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/LogFile/LogFileManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Raven/Raven.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "Sources/Utils/SystemUtils/FileUtils.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/VexaInit/SensorRestartPrompts.h"
#include "Sources/Utils/VexaInit/StartupRules.h"
#include "Sources/Utils/VexaInit/Status/StartupTrace.h"
#include "Sources/Utils/VexaInit/Status/StartupStatus.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "Sources/Utils/VexaInit/SystemDescription.h"
#include "Sources/Utils/WebLinks/Cookies.h"
#include "widgets/messagebox/LinkMessageBox.h"
#include "Sources/Utils/WebLinks/LinkMessages.h"
#include "Sources/Device/CameraNotFound.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"
#include "Sources/Utils/VexaInit/Hooks/LibraryHooks.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "render/system/RenderSystem.h"
#include "screens/account/SavedAccounts.h"
#include "screens/account/SignInGate.h"
#include "screens/account/SignInPresenter.h"
#include "screens/batch/productiontracking/ProductionInspector.h"
#include "screens/mainwindow/splash/VexaSlogan.h"
#include "screens/mainwindow/window/Revidovuz.h"
#include "screens/settings/datafolders/VexaDataFolders.h"
#include "screens/sessionscreens/SessionScreensImpl.h"
#include "screens/liveview/IntelDeviceSetUp.h"
#include "screens/share/WebCookies.h"
#include "widgets/webviewfonts/WebViewFonts.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/style/ApplicationStyleTexts.h"
#include "widgets/style/StyleSheets.h"
#include "widgets/waiting/WaitingDialogPresenter.h"
#include "widgets/waiting/WaitingDialogService.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include <memory>

namespace {

// A modal box with the application title; the box translates a "#" key.
void ShowMessage(const QString& text, const QString& title = QString())
{
    VexaMessageBox box(title, text);
    ExecMessageBox(&box);
}

} // namespace

VexaInitializer::VexaInitializer(QApplication* application, int initialSignInState)
    : m_application(application)
    , m_initialSignInState(initialSignInState)
{
}

VexaInitializer::~VexaInitializer() = default;

int VexaInitializer::Init()
{
    StartupTrace trace("Init");

    SignInGate::Instance().SetState(m_initialSignInState);
    // Qt declares the process DPI-aware itself (high-DPI scaling is on).
    {
        StartupTrace step("OpenLogFile");
        LogFileManager::Instance()->Open(DataPaths::LogFile());
    }
    LoadSettings();
    InitSentryClient();
    if (GPUCheck() != StartupStatus::Success)
        return StartupStatus::GpuCheckFailed;
    LoadUserSettings();
    LoadSavedAccounts();
    ApplyLanguage();
    LoadFonts();
    ApplyStyle();
    {
        StartupTrace step("CreateSplash");
        VexaSlogan::Create();
    }
    ApplyWebViewFonts();
    if (const int status = InitRender())
        return status;
    if (const int status = InitImageProcLib())
        return status;
    CreateServices();
    CheckConnection();
    if (const int status = CheckDataFolders())
        return status;
    CreateDataFolders();
    CheckFreeSpace();
    CheckKeyboardSwitcher();
    return SignIn();
}

void VexaInitializer::LoadSettings()
{
    StartupTrace trace("LoadSettings");
    LoadBuiltInDefaults();
    LinksTable::Instance();
}

void VexaInitializer::LoadUserSettings()
{
    StartupTrace trace("LoadUserSettings");
    SettingsStore* store = SettingsStore::Instance();
    std::lock_guard<std::recursive_mutex> lock(store->TreeMutex());
    store->LoadXml(DataPaths::UserSettingsFile());
}

void VexaInitializer::LoadSavedAccounts()
{
    StartupTrace trace("LoadSavedAccounts");
    SavedAccounts::Instance().Load();
}

void VexaInitializer::ApplyLanguage()
{
    StartupTrace trace("ApplyLanguage");
    LanguageManager::Instance()->ApplyStartupLanguage(IsRegionalEdition());
}

void VexaInitializer::LoadFonts()
{
    StartupTrace trace("LoadFonts");
    for (const char* font : {":/app/Fonts/OpenSans-Bold.ttf", ":/app/Fonts/OpenSans-Regular.ttf",
                             ":/app/Fonts/OpenSans-SemiBold.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(font));
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("Open Sans"));
    const int pixelSize = Settings::Sizes().NormalTextPx;
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    QApplication::setFont(font);
}

void VexaInitializer::ApplyStyle()
{
    StartupTrace trace("ApplyStyle");
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application)
        return;
    application->setStyleSheet(application->styleSheet() + ApplyFontSizeStyle() + ApplyPushButtonPaddings(true)
                               + BuildCheckBoxIndicatorStyle(19, 19) + ComboBoxPopupStyle() + LineEditStyleSheet()
                               + TextEditStyleSheet());
}

void VexaInitializer::ConfigureErrorClient()
{
    Raven::Instance()->Initialize(StartupRules::ErrorReportDsn());
}

void VexaInitializer::ApplyWebViewFonts()
{
    StartupTrace trace("ApplyWebViewFonts");
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int width = screen ? screen->geometry().width() : 0;
    SetWebViewFonts(WebViewFontsFor(width, QApplication::font().family()));
}

void VexaInitializer::CreateServices()
{
    StartupTrace trace("CreateServices");
    // Both must live on the GUI thread: workers reach them through signals.
    ProductionInspector::Instance();
    WaitingDialogPresenter::Instance();
    // Each network service registers its own cancel observer with the dialog.
    CloudWaitingDialog::Install([] { ShowWaitingDialog(); }, [] { HideWaitingDialog(); });
    CloudWaitingDialog::InstallCancelRegistration(&AddWaitingDialogObserver, &RemoveWaitingDialogObserver);
    SetWebCookieClearer(&ClearWebCookies);
    SetWebCookiePolicySetter(&KeepNoPersistentWebCookies);
    // The depth search's "camera not found" box, with the splash out of its way.
    devicemessages::SetCameraNotFoundPresenter([] {
        const bool splashWasShown = VexaSlogan::Instance().IsShown();
        if (splashWasShown)
            HideSplash();
        LinkMessageBox box(QString(), CameraNotFoundMessage(DcmDownloadPage()));
        ExecMessageBox(&box);
        if (splashWasShown)
            ShowSplash();
    });
    // A depth sensor lost while streaming is restarted under the splash,
    // and the user decides whether to go on trying.
    InstallSensorRestartPrompts();
    // Copy progress and the mesh code's translated errors reach the log hub.
    InstallLibraryHooks();
    // The session strategies ask the choosers and the data-folder checks.
    InstallSessionScreens();
}

int VexaInitializer::CheckDataFolders()
{
    StartupTrace trace("CheckDataFolders");
    if (VexaDataFolders::CheckFolders())
        return StartupStatus::Success;
    VexaDataFolders dialog(nullptr, nullptr, true);
    return dialog.exec() == QDialog::Accepted ? StartupStatus::Success : StartupStatus::Cancelled;
}

void VexaInitializer::CreateDataFolders()
{
    StartupTrace trace("CreateDataFolders");
    QDir root;
    for (const QString& folder : {DataPaths::DocumentsRoot(), DataPaths::Scans(), DataPaths::ScreenShots(),
                                  DataPaths::DataRoot(), DataPaths::TempRoot(), DataPaths::CacheDir()})
        root.mkpath(folder);
}

void VexaInitializer::CheckFreeSpace()
{
    StartupTrace trace("CheckFreeSpace");
    const QStringList folders =
        StartupRules::FreeSpaceFolders(DataPaths::VXMDir(), DataPaths::CacheDir(), StartupRules::VolumeRoot);
    for (const QString& folder : folders)
        FileUtils::CheckDiskSpace(folder, StartupRules::kRequiredFreeMb);
}

void VexaInitializer::CheckKeyboardSwitcher()
{
    StartupTrace trace("CheckKeyboardSwitcher");
    if (!StartupRules::FirstRunningSwitcher(FileUtils::IsProcessRunning).isEmpty())
        ShowMessage(QStringLiteral("#PuntoWarning"));
}

int VexaInitializer::SignIn()
{
    StartupTrace trace("SignIn");
    SignInPresenter presenter;
    presenter.SetOptions(false, false);
    presenter.SetConnectDevicesVisible(true);
    return presenter.Exec() != 0 ? StartupStatus::Success : StartupStatus::Cancelled;
}

std::shared_ptr<TemporaryStorage> VexaInitializer::InitTemporatyStorage()
{
    StartupTrace::Enter("InitTemporatyStorage");
    auto storage = std::make_shared<TemporaryStorage>();
    VexaImgProc::ImageCacheSet& caches = VexaImgProc::GetImgProcLib()->Caches();
    caches.CloseAll();
    if (storage->Create()) {
        caches.SetCacheFolder(storage->Path());
        LogHub::LogCString("VexaInitializer | InitTemporatyStorage temporaty storage is created", false);
        StartupTrace::Leave("InitTemporatyStorage");
        return storage;
    }
    LogHub::LogCString("VexaInitializer | InitTemporatyStorage failed to create temporary storage", false);
    const bool splashWasShown = VexaSlogan::Instance().IsShown();
    HideSplash();
    ShowMessage(TranslatorMessage::Tr(QStringLiteral("#ErrorTempDirectoryAccess")).replace(QLatin1String("%1"), DataPaths::TempDir()));
    VexaDataFolders dialog(nullptr, storage, true);
    if (dialog.exec() != QDialog::Accepted) {
        LogHub::LogCString("VexaInitializer | InitTemporatyStorage user exit", false);
        return nullptr;
    }
    if (splashWasShown)
        ShowSplash();
    StartupTrace::Leave("InitTemporatyStorage");
    return storage;
}

void VexaInitializer::Shutdown()
{
    StartupTrace trace("Shutdown");
    TearDownMultiDeviceConnection();
    RecDeviceManager::DestroyInstance();
    VexaImgProc::GetImgProcLib()->Shutdown();
    RenderSystem::Instance().Release();
    VexaSlogan::Destroy();
    ReleaseCLUtils(CLUtils::Handle());
    CrashReporter::Uninstall();
}

QString VexaInitializer::GetCpuName()
{
    return SystemDescription::CpuName();
}

QString VexaInitializer::GetRamText()
{
    return SystemDescription::FormatRamText(TotalPhysicalMemory());
}

double VexaInitializer::TotalPhysicalMemory()
{
    return SystemDescription::TotalPhysicalMemory();
}

QMenuBar* VexaInitializer::CreateMenuBar(Revidovuz* window)
{
    auto* bar = new QMenuBar(window);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    QAction* quit = file->addAction(tr("Quit"));
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, &VexaInitializer::SignalMenuQuitTriggered);
    if (window) {
        connect(this, &VexaInitializer::SignalMenuQuitTriggered, window, &Revidovuz::OnMenuQuitTriggered);
        window->setMenuBar(bar);
    }
    return bar;
}

int VexaInitializer::InitForIntelDevices()
{
    return liveview::SetUpIntelDevicesOnce();
}

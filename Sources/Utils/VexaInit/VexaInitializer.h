#pragma once

#include <QObject>

#include <memory>

class QApplication;
class QMenuBar;
class Revidovuz;
class TemporaryStorage;

// Every start-up step after crash reporting is installed and before the
// main window exists, the one-time OpenCL set-up of depth fusion, and the
// engines' tear-down at exit. Each step that can fail ends start-up with a
// status code (StartupStatus). Every step writes "->> VexaInitializer | " and
// "<<- VexaInitializer | " trace lines with its name. GUI thread only.
class VexaInitializer : public QObject
{
    Q_OBJECT
public:
    // initialSignInState goes to the sign-in state record when Init starts;
    // the program passes 0, nobody signed in.
    VexaInitializer(QApplication* application, int initialSignInState);
    ~VexaInitializer() override;

    // The start-up sequence; 0 when the main window may open.
    int Init();
    // Makes the temporary folder and hands it to the engine's caches; when
    // it cannot be made, tells the user and runs the data-folders dialog.
    // Empty when the user leaves that dialog.
    std::shared_ptr<TemporaryStorage> InitTemporatyStorage();
    // Image-processing engine, render system, splash, depth-fusion OpenCL
    // context and crash reporting go, in this order.
    void Shutdown();

    // The steps the second instance also runs.
    static void LoadSettings();
    static void LoadUserSettings();
    static void LoadFonts();
    // Applies the start-up language (LanguageManager::ApplyStartupLanguage)
    // and stores none, so the second instance may run it too.
    static void ApplyLanguage();
    static void ApplyStyle();
    // Configures the error-event client from the settings alone: nothing is
    // read or written in the data folder, so the second instance may too.
    static void ConfigureErrorClient();

    int GPUCheck();
    int InitRender();
    int InitImageProcLib();
    void InitSentryClient();
    int CheckConnection();
    void CreateDataFolders();

    // The one-time depth-fusion OpenCL set-up: 0, 20, 21 or 22. Later calls
    // answer the first call's status and do nothing else. The depth modes'
    // screens run it (liveview::SetUpIntelDevicesOnce); this is the same call.
    static int InitForIntelDevices();

    static QString GetCpuName();
    static QString GetRamText();
    static double TotalPhysicalMemory();

    // "File" menu with a "Quit" action; given a window, it becomes the
    // window's menu bar and the action closes the window.
    QMenuBar* CreateMenuBar(Revidovuz* window);

signals:
    void SignalMenuQuitTriggered();

private:
    void LoadSavedAccounts();
    void ApplyWebViewFonts();
    void CreateServices();
    int CheckDataFolders();
    void CheckFreeSpace();
    void CheckKeyboardSwitcher();
    int SignIn();

    QApplication* m_application;
    int m_initialSignInState;
};

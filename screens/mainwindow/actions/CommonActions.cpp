#include "screens/mainwindow/actions/CommonActions.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "screens/mainwindow/actions/SessionActions.h"
#include "screens/developer/VexaDeveloper.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QPushButton>
#include <QToolButton>

namespace {

// Console commands that act on the view modes.
void RegisterModeCommands(VexaDeveloper& console)
{
    console.RegisterCommand(QStringLiteral("switch"), [](const QStringList& arguments) {
        bool ok = false;
        const int id = arguments.value(0).toInt(&ok);
        if (ok)
            SwitchViewMode(id);
        else
            LogHub::LogCString("VexaDeveloper | switch needs a view-mode id", false);
    });
}

} // namespace

CommonActions::CommonActions(RevidovuzClass* form, QObject* mainWindow, std::shared_ptr<TemporaryStorage> startupObject)
    : m_form(form)
    , m_mainWindow(mainWindow)
    , m_startupObject(std::move(startupObject))
    , m_sessionActions(std::make_unique<SessionActions>(mainWindow, m_startupObject))
{
    if (m_form) {
        if (m_form->btnSave)
            connect(m_form->btnSave, &QAbstractButton::clicked, m_sessionActions.get(),
                    &SessionActions::OnClickSaveScanInAnotherThread);
        if (m_form->btnSaveAs)
            connect(m_form->btnSaveAs, &QAbstractButton::clicked, m_sessionActions.get(),
                    &SessionActions::OnClickSaveAsScanInAnotherThread);
        if (m_form->btnExit && mainWindow)
            connect(m_form->btnExit, SIGNAL(clicked()), mainWindow, SLOT(OnClickDoQuit()));
        if (m_form->btnBack)
            connect(m_form->btnBack, &QAbstractButton::clicked, this, &CommonActions::OpenMainWindow);
        if (m_form->btnDev)
            connect(m_form->btnDev, &QAbstractButton::clicked, this, &CommonActions::OnClickDeveloper);
    }

    if (Settings::IsDeveloperMode()) {
        m_developer = new VexaDeveloper(mainWindow);
        RegisterModeCommands(*m_developer);
    }
    SetDeveloperConsoleForModes(m_developer);
}

CommonActions::~CommonActions()
{
    m_sessionActions->ReleaseSessionManager();
    // The manager must not keep a console that is going.
    if (m_developer) {
        SetDeveloperConsoleForModes(nullptr);
        delete m_developer.data();
    }
    m_startupObject.reset();
}

void CommonActions::ConnectModeScreen(QObject* screen)
{
    if (!screen)
        return;
    // By name: every screen's dialog base declares these signals.
    connect(screen, SIGNAL(SignalSaveInAnotherThread()), m_sessionActions.get(),
            SLOT(OnClickSaveScanInAnotherThread()));
    // Direct: the save runs in the emitting call, before the screen goes on.
    connect(screen, SIGNAL(SignalSaveBeforeExit()), m_sessionActions.get(), SLOT(OnSaveBeforeExit()),
            Qt::DirectConnection);
    if (m_mainWindow)
        connect(screen, SIGNAL(SignalAcceptClosing()), m_mainWindow, SLOT(AcceptClosing()), Qt::QueuedConnection);
}

void CommonActions::OpenMainWindow()
{
    LogHub::LogCString("->> OpenMainWindow", false);
    SwitchViewMode(0);
    LogHub::LogCString("<<- OpenMainWindow", false);
}

void CommonActions::OnClickDeveloper()
{
    if (m_developer)
        m_developer->RunCommand();
}

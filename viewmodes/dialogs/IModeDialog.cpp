/*
 * Routes a screen's navigation signals to the view-mode switching functions and gives screens
 * hooks to override. The constructor makes the connections, so a screen can ask for navigation as
 * soon as it exists. The transition calls are not virtual: they keep the open flag and then run
 * the virtual hooks, so an override cannot upset the flag.
 */
#include "viewmodes/dialogs/IModeDialog.h"

#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QMetaObject>

// A queued connection looks its argument types up by name, so the container is registered both
// under its written-out type and under its alias. Registering a name again is harmless, which lets
// each screen's construction call this.
void RegisterModeDialogMetaTypes()
{
    qRegisterMetaType<ViewType>("ViewType");
    qRegisterMetaType<SharedTransmittedContainer>("std::shared_ptr<ITransmittedContainer>");
    qRegisterMetaType<SharedTransmittedContainer>("SharedTransmittedContainer");
}

// A null object or a slot the main window lacks means no connection and no error, so a screen also
// works under a window without these slots.
void ConnectToMainWindowSlot(QObject* sender, const char* signal, QObject* mainWindow, const char* slot)
{
    if (!sender || !mainWindow)
        return;
    // SIGNAL()/SLOT() strings carry a leading code digit; the meta-object
    // looks the bare signature up.
    if (mainWindow->metaObject()->indexOfSlot(slot + 1) < 0)
        return;
    QObject::connect(sender, signal, mainWindow, slot);
}

IModeDialog::IModeDialog(ModeDialogInfo listeners)
    : QDialog(nullptr), m_listeners(std::move(listeners))
{
    ConnectSignals();
}

IModeDialog::~IModeDialog() = default;

void IModeDialog::ConnectSignals()
{
    ConnectToMainWindowSlot(this, SIGNAL(SignalResize()), m_listeners.mainWindow, SLOT(ResizeSlot()));
    ConnectToMainWindowSlot(this, SIGNAL(SignalEnableButtons(bool)), m_listeners.mainWindow,
                            SLOT(SetEnabledButtons(bool)));
    // The screen itself is the context: the connections end with it, and a
    // signal emitted on another thread is delivered on the screen's (GUI)
    // thread.
    connect(this, &IModeDialog::SignalOpenMainWindow, this, [] { SwitchViewMode(GetHomeViewModeId()); });
    // The next id is computed when the signal is delivered, from the mode that is current at that
    // moment.
    connect(this, &IModeDialog::SignalOpenNextViewMode, this,
            [] { SwitchViewMode(GetNextViewModeId(GetCurrentViewModeId())); });
    connect(this, &IModeDialog::SignalOpenPreviousViewMode, this, [] { OpenPreviousViewMode(); });
    RegisterModeDialogMetaTypes();
    connect(this, &IModeDialog::SignalSwitchMode, this, [](ViewType viewId) { SwitchViewMode(viewId); });
    connect(this, &IModeDialog::SignalOpenSession, this,
            [](ViewType viewId, SharedTransmittedContainer data) { OpenViewModeWithSession(viewId, std::move(data)); });
}

void IModeDialog::Open(SharedTransmittedContainer)
{
}

// The free-switch test comes first because HoldsSwitch may put a question to the user, which a
// move within one group must not do.
bool IModeDialog::CanSwitchTo(int targetViewId)
{
    if (CanSwitchFreely(targetViewId, GetCurrentViewModeId()))
        return true;
    return !HoldsSwitch(targetViewId);
}

void IModeDialog::Reshow() {}
void IModeDialog::Hide() {}
void IModeDialog::OnSessionOpened() {}
void IModeDialog::OnResize() {}
void IModeDialog::OnChangeEvent(QEvent*) {}
void IModeDialog::SetEnabledButtons(bool) {}
void IModeDialog::InitStyleSheet() {}
void IModeDialog::OnOpen() {}
void IModeDialog::OnAfterOpen() {}
void IModeDialog::OnBeforeClose() {}

bool IModeDialog::HoldsSwitch(int)
{
    return false;
}

// The flag is set before the hooks run, so a change event passed in while they work already
// reaches OnChangeEvent.
void IModeDialog::BeforeOpen()
{
    m_viewOpen = true;
    InitStyleSheet();
    OnOpen();
}

// The flag is cleared first, so OnBeforeClose can take the screen apart without change events
// reaching it.
void IModeDialog::BeforeClose()
{
    m_viewOpen = false;
    OnBeforeClose();
}

void IModeDialog::AfterOpen()
{
    OnAfterOpen();
}

void IModeDialog::Resize()
{
    OnResize();
}

void IModeDialog::EnableButtons(bool enabled)
{
    SetEnabledButtons(enabled);
}

void IModeDialog::ChangeEvent(QEvent* event)
{
    if (m_viewOpen)
        OnChangeEvent(event);
}

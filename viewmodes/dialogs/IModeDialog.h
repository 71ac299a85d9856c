#pragma once

#include "viewmodes/core/CreationInfo.h"
#include "viewmodes/core/ITransmittedContainer.h"
#include "viewmodes/core/ViewType.h"

#include <QDialog>
#include <QMetaType>

class QEvent;

Q_DECLARE_METATYPE(SharedTransmittedContainer)

// The base of every mode screen. The screen's mode creates it once, puts
// its ViewWidget into the mode's page and drives it through the operations
// below. A screen never creates or shows another screen: it asks for
// navigation only through its navigation signals, which the base routes to
// the view-mode manager (on the GUI thread, also when they are emitted
// elsewhere).
class IModeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit IModeDialog(ModeDialogInfo listeners);
    ~IModeDialog() override;

    // The widget the mode places in its page.
    virtual QWidget* ViewWidget() = 0;
    // Opens the screen with the data handed along; the base drops it.
    virtual void Open(SharedTransmittedContainer data);
    virtual void Close() = 0;
    // The leave question: true inside one free-switch group, otherwise true
    // unless HoldsSwitch holds the switch.
    virtual bool CanSwitchTo(int targetViewId);
    virtual void Reshow();
    virtual void Hide();
    virtual void OnSessionOpened();
    virtual void OnResize();
    virtual void OnChangeEvent(QEvent* event);
    virtual void SetEnabledButtons(bool enabled);
    virtual void InitStyleSheet();
    virtual void OnOpen();
    virtual void OnAfterOpen();
    virtual void OnBeforeClose();
    // True holds the switch (the user stays); false in the base.
    virtual bool HoldsSwitch(int targetViewId);

    // The mode's transition hooks.
    void BeforeOpen();
    void BeforeClose();
    void AfterOpen();
    void Resize();
    void EnableButtons(bool enabled);
    // Reaches OnChangeEvent only while the screen is open.
    void ChangeEvent(QEvent* event);
    bool IsViewOpen() const { return m_viewOpen; }

    QObject* GetMainWindow() const { return m_listeners.mainWindow; }
    IMainWindowForm* GetUi() const { return m_listeners.ui; }
    SharedToolBar GetToolBar() const { return m_listeners.toolBarA; }
    SharedToolBar GetRightToolBar() const { return m_listeners.toolBarB; }
    ModeStartupObject GetStartupObject() const { return m_listeners.startupObject; }

signals:
    void SignalResize();
    void SignalEnableButtons(bool enabled);
    void SignalSwitchMode(ViewType viewId);
    void SignalOpenSession(ViewType viewId, SharedTransmittedContainer data);
    void SignalOpenMainWindow();
    void SignalOpenNextViewMode();
    void SignalOpenPreviousViewMode();
    // Not connected here: the main window connects the session screens'
    // save and closing requests.
    void SignalSaveInAnotherThread();
    void SignalSaveBeforeExit();
    void SignalAcceptClosing();

private:
    void ConnectSignals();

    ModeDialogInfo m_listeners;
    bool m_viewOpen = false;
};

// Registers the names under which the navigation arguments travel through
// queued connections ("ViewType", "std::shared_ptr<ITransmittedContainer>").
void RegisterModeDialogMetaTypes();

// Connects a signal of an object to the main window's slot of the given
// normalised signature when the main window has that slot.
void ConnectToMainWindowSlot(QObject* sender, const char* signal, QObject* mainWindow, const char* slot);

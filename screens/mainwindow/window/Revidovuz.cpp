/*
 * Runs the main window: the constructor fills the form and connects it with the buttons disabled,
 * the first show switches to the home mode and starts the timer, and Ready enables the buttons. A
 * click on a panel disables them again and switches the view mode. Show, resize and move events
 * lead to FitFrameToScreen, which fixes the window's size to the screen's free area. Closing
 * passes through closeEvent, where mAcceptClosing decides whether the user is asked and whether a
 * listener may still stop it.
 */
#include "screens/mainwindow/window/Revidovuz.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Module/Filtering/Profiles/ProfileManager.h"
#include "Module/Filtering/Profiles/Widgets/ProfilesWidget.h"
#include "Sources/Utils/Languages/LanguageManager.h"
#include "Sources/Utils/Languages/ProductTexts.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "screens/account/SignInGate.h"
#include "screens/account/logout/VexaLogout.h"
#include "screens/developer/autostart/AutoStartNetwork.h"
#include "screens/developer/autostart/AutoTests.h"
#include "screens/mainwindow/actions/CommonActions.h"
#include "screens/view3d/Vexa3DViewDialog.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModePrototype.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"
#include "widgets/waiting/FileExporterHolder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QMoveEvent>
#include <QScreen>
#include <QShortcut>
#include <QThread>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace {

void Trace(const char* text)
{
    LogHub::LogCString(text, false);
}

// "->> Revidovuz | name" on entry, "<<- Revidovuz | name" on exit.
class MethodTrace
{
public:
    // Keeps the pointer, not a copy, so the name must outlive the object; the callers pass string
    // literals.
    explicit MethodTrace(const char* name)
        : m_name(name)
    {
        LogHub::Log(QStringLiteral("->> Revidovuz | ") + QLatin1String(m_name), false);
    }
    // Running in the destructor, the exit line is written on early returns too.
    ~MethodTrace() { LogHub::Log(QStringLiteral("<<- Revidovuz | ") + QLatin1String(m_name), false); }

private:
    const char* m_name;
};

} // namespace

Revidovuz::Revidovuz(std::shared_ptr<TemporaryStorage> storage, QWidget* parent)
    : MainWindow(parent, storage)
    , ui(new RevidovuzClass)
    , mReadyTimer(this)
{
    Trace("->> Revidovuz");
    // A first size from the primary screen, before a native window exists; FitFrameToScreen
    // replaces it later.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        mWindowSize = screen->availableGeometry().size();

    ui->setupUi(this);
    setObjectName(QStringLiteral("Revidovuz"));
    Trace("Revidovuz | SetupUI");

    ApplyMainWindowScaling(this);
    Trace("Revidovuz | PrepareMainWindow");

    PrepareMainWindow(ui);
    Trace("Revidovuz | InitMainWindow");

    Init();
    Trace("Revidovuz | Init");

    InitDeveloper();
    Trace("Revidovuz | InitDeveloper");

    RegisterSignals();
    Trace("Revidovuz | RegisterSignals");

    // The mode buttons stay off until Ready runs, which the first show schedules.
    SetEnabledButtons(false);
    Trace("Revidovuz | SetEnabledButtons");

    QThread::msleep(10);
    Trace("Revidovuz | Sleep");

    mAutoStartNetwork = new AutoStartNetwork(ui->btnStartClient, ui->btnStartServer);
    // The automatic tests are made only when the network start did not begin; otherwise mAutoTests
    // stays empty.
    if (!mAutoStartNetwork->IsStarted())
        mAutoTests = AutoTests::Create(ui);
    Trace("<<- Revidovuz");
}

Revidovuz::~Revidovuz()
{
    Trace("->> ~Revidovuz");
    DestroyFileExporter();
    DestroyViewModeManager();
    Trace("<<- ~Revidovuz");
    // These helpers were given the form or its buttons, so they go before ui is deleted. After
    // Clear they are already null, and resetting or deleting them again does nothing.
    mAutoTests.reset();
    delete mAutoStartNetwork;
    mAutoStartNetwork = nullptr;
    delete mDeveloperShortcut;
    mDeveloperShortcut = nullptr;
    mReadyTimer.stop();
    // The base's clear runs again in its destructor; it must not reach the
    // record any more.
    DetachForm();
    delete ui;
    ui = nullptr;
}

void Revidovuz::Init()
{
    MethodTrace trace("Init");
    ui->btnHelp->hide();
    ui->frame_SettingsDevice->hide();
    // Only the 3D View panel is offered on the home page.
    ui->frame3dmodel->hide();
    ui->frame3dlook->hide();
    InitUISize();
    InitIcons();
}

void Revidovuz::InitDeveloper()
{
    MethodTrace trace("InitDeveloper");
    const bool developer = Settings::IsDeveloperMode();
    ui->groupInfoBox->setVisible(developer);
    ui->btnDev->setVisible(developer);
    if (!developer)
        return;
    const QKeySequence sequence(Settings::HotKey().KeyDeveloper, QKeySequence::PortableText);
    mDeveloperShortcut = new QShortcut(sequence, this);
    if (CommonActions* actions = GetCommonActions())
        connect(mDeveloperShortcut, &QShortcut::activated, actions, &CommonActions::OnClickDeveloper);
    // Application-wide, so the key also works while another window of the program is active.
    mDeveloperShortcut->setContext(Qt::ApplicationShortcut);
}

void Revidovuz::RegisterSignals()
{
    connect(&mReadyTimer, &QTimer::timeout, this, &Revidovuz::Ready);
    // The casts bring the buttons to one type for the list; all three lead to the same slot.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(ui->btn3dView),
                                    static_cast<QAbstractButton*>(ui->pushBtn3dView),
                                    static_cast<QAbstractButton*>(ui->pushBtn3dViewHint)})
        connect(button, &QAbstractButton::clicked, this, &Revidovuz::OnClick3dView);
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(ui->btn3dModel),
                                    static_cast<QAbstractButton*>(ui->pushBtn3dModel),
                                    static_cast<QAbstractButton*>(ui->pushBtn3dModelHint)})
        connect(button, &QAbstractButton::clicked, this, &Revidovuz::OnClick3dModel);
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(ui->btn3dLook),
                                    static_cast<QAbstractButton*>(ui->pushBtn3dLook),
                                    static_cast<QAbstractButton*>(ui->pushBtn3dLookHint)})
        connect(button, &QAbstractButton::clicked, this, &Revidovuz::OnClick3dLook);
    // Sender and receiver are the same object, so an emit on the GUI thread runs ResizeSlot before
    // it returns.
    connect(this, &Revidovuz::ResizeSignal, this, &Revidovuz::ResizeSlot);
    connect(qApp, &QGuiApplication::lastWindowClosed, this,
            [] { Trace("->> QGuiApplication | lastWindowClosed"); }, Qt::DirectConnection);
}

void Revidovuz::ConnectFirstLaunchMessages()
{
    auto* screen = GetModeScreen<mode3dview::Vexa3DViewDialog>(20);
    if (!screen)
        return;
    // A second connect would deliver each signal twice. The flag allows one: two shows with the
    // screen present give one connection and two emits.
    if (!mFirstLaunchConnected) {
        connect(this, &Revidovuz::SignalShowFirstLaunchMessages, screen,
                &mode3dview::Vexa3DViewDialog::ShowFirstLaunchMessages, Qt::QueuedConnection);
        mFirstLaunchConnected = true;
    }
    // The connection is queued, so the messages come up from the event loop and not inside the
    // show handling that called this.
    emit SignalShowFirstLaunchMessages();
}

void Revidovuz::ShowEvent(QShowEvent* event)
{
    Trace("->> Revidovuz | ShowEvent");
    QCoreApplication::processEvents();
    emit ResizeSignal();

    if (mFirstShow) {
        Trace("Revidovuz | ShowEvent | mFirstShow = true");
        // Cleared before the switch and the processEvents call below, so a show handled inside
        // them does not enter this block again.
        mFirstShow = false;
        Trace("Revidovuz | ShowEvent | SwitchViewMode e3DViewMode");
        ::SwitchViewMode(kHomeViewMode);
        QCoreApplication::processEvents();
        // The sizes are worked out again here because the mode switch and the events just handled
        // may have changed what is shown.
        InitUISize();
        FitFrameToScreen();
        ResizeViewModes();
        // Starts the timer for one show only; Ready then enables the buttons after kReadyDelayMs.
        if (mStartReady) {
            mReadyTimer.start(kReadyDelayMs);
            mStartReady = false;
        }
    }

    ConnectFirstLaunchMessages();
    MainWindow::ShowEvent(event);
    Trace("<<- Revidovuz | ShowEvent");
}

void Revidovuz::OpenShow3DViewMode()
{
    MethodTrace trace("OpenShow3DViewMode");
    ::SwitchViewMode(12);
}

// The leading :: picks the free function; without it the method would call itself without end.
void Revidovuz::SwitchViewMode(int viewId)
{
    ::SwitchViewMode(viewId);
}

void Revidovuz::ResizeSlot()
{
    QCoreApplication::processEvents();
    InitUISize();
    FitFrameToScreen();
    ResizeViewModes();
}

void Revidovuz::SetEnabledButtons(bool enabled)
{
    MethodTrace trace("SetEnabledButtons");
    // A screen that answers its own enabling with SignalEnableButtons would
    // otherwise call back here without end.
    if (mEnablingButtons)
        return;
    // A nested call is dropped whole, even with the other value: if enabling with true leads back
    // here with false, true stands.
    mEnablingButtons = true;
    for (QFrame* frame : {ui->frame3dview, ui->frame3dmodel, ui->frame3dlook})
        frame->setEnabled(enabled);
    SetModeButtonsEnabled(enabled);
    mEnablingButtons = false;
}

void Revidovuz::OnClickDoQuit()
{
    MethodTrace trace("OnClickDoQuit");
    close();
}

void Revidovuz::OnMenuQuitTriggered()
{
    MethodTrace trace("OnMenuQuitTriggered");
    close();
}

// Closes without the question: the flag is set first, and closeEvent accepts at once when it finds
// it.
void Revidovuz::AcceptClosing()
{
    mAcceptClosing = true;
    close();
}

// Meant to be called from a slot of AboutToCloseSignal: closeEvent reads the flag again after the
// emit and then ignores the close.
void Revidovuz::SuspendClosing()
{
    mAcceptClosing = false;
}

void Revidovuz::Ready()
{
    MethodTrace trace("Ready");
    // Keeps the timer from firing again, so one start gives one enabling.
    mReadyTimer.stop();
    SetEnabledButtons(true);
}

void Revidovuz::OnClick3dView()
{
    MethodTrace trace("OnClick3dView");
    // Disabled before the switch, so another click cannot start a second one. Nothing in this slot
    // enables them again; that takes a later SetEnabledButtons(true).
    SetEnabledButtons(false);
    ::SwitchViewMode(15);
}

void Revidovuz::OnClick3dModel()
{
    MethodTrace trace("OnClick3dModel");
    SetEnabledButtons(false);
    ::SwitchViewMode(16);
}

void Revidovuz::OnClick3dLook()
{
    MethodTrace trace("OnClick3dLook");
    SetEnabledButtons(false);
    ::SwitchViewMode(17);
}

void Revidovuz::OpenMainWindow()
{
    MethodTrace trace("OpenMainWindow");
    ::SwitchViewMode(0);
}

void Revidovuz::resizeEvent(QResizeEvent*)
{
    MethodTrace trace("resizeEvent");
    QCoreApplication::processEvents();
    InitUISize();
    FitFrameToScreen();
    ResizeViewModes();
}

void Revidovuz::moveEvent(QMoveEvent* event)
{
    MainWindow::moveEvent(event);
    // A window manager tells its frame's size only once it has framed the
    // window, which arrives as a move.
    FitFrameToScreen();
}

// The room left for the window's contents once its frame is taken off. An area of 1920 x 1040 with
// margins left 8, top 31, right 8 and bottom 8 gives 1904 x 1001. Each side stays at least 1, even
// when the frame is larger than the area.
QSize Revidovuz::ClientSizeWithin(const QSize& available, const QMargins& frame)
{
    return QSize(std::max(1, available.width() - frame.left() - frame.right()),
                 std::max(1, available.height() - frame.top() - frame.bottom()));
}

void Revidovuz::FitFrameToScreen()
{
    QWindow* window = windowHandle();
    // There is no window handle until the native window is created; the primary screen stands in
    // until then.
    QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Before the window is visible the frame counts as zero, so the first fit takes the whole area
    // and a later one subtracts the real margins.
    const QMargins frame = window && isVisible() ? window->frameMargins() : QMargins();
    mWindowSize = ClientSizeWithin(area.size(), frame);
    // setFixedSize sets minimum and maximum as well, so all three are compared. It can raise a
    // resizeEvent that comes back here; the comparison ends that round once the sizes match.
    if (size() != mWindowSize || minimumSize() != mWindowSize || maximumSize() != mWindowSize)
        setFixedSize(mWindowSize);
    // move places the frame's corner, not the contents', so the whole frame starts at the area's
    // corner.
    if (isVisible() && !area.contains(frameGeometry()))
        move(area.topLeft());
}

void Revidovuz::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange) {
        LanguageManager::Instance()->SetLanguage(LanguageManager::DefaultLanguage(), true);
    } else if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // Set after retranslateUi, which may write the form's own title.
        setWindowTitle(GetApplicationName());
        if (ProfilesWidget* profiles = GetProfilesWidget())
            profiles->Retranslate();
    }
    // Every change event goes on to the mode and to the base, not only the two language ones.
    ForwardChangeEventToMode(event);
    MainWindow::changeEvent(event);
}

void Revidovuz::closeEvent(QCloseEvent* event)
{
    Trace("->> Revidovuz | closeEvent");
    // The way taken after AcceptClosing: no question, no profile upload and no AboutToCloseSignal.
    // The flag is used up, so it does not carry over to a later close.
    if (mAcceptClosing) {
        event->accept();
        mAcceptClosing = false;
        Trace("<<- Revidovuz | closeEvent");
        return;
    }

    VexaMessageBoxYesNo box(QStringLiteral("#DoYouReallyWantToExit?"), nullptr);
    if (!ExecMessageBoxAccepted(&box)) {
        event->ignore();
        Trace("<<- Revidovuz | closeEvent");
        return;
    }

    ProfileManager& profiles = ProfileManager::Instance();
    // The tests run left to right, so an upload is tried only when the profiles have changed since
    // the sync and the sign-in state is not 0. A failed upload is only logged; closing goes on.
    if (!profiles.IsUnchangedSinceSync() && SignInGate::Instance().State() != 0 && !profiles.UploadProfiles())
        Trace("Can't upload profiles to cloud before app closing..");

    // Set ahead of the signal as the default answer. A slot that calls SuspendClosing during the
    // emit turns it to false; a queued slot would run too late to be heard.
    mAcceptClosing = true;
    emit AboutToCloseSignal();
    if (mAcceptClosing) {
        event->accept();
        mAcceptClosing = false;
    } else {
        event->ignore();
    }
    Trace("<<- Revidovuz | closeEvent");
}

void Revidovuz::Clear()
{
    Trace("->>  Revidovuz | Clear");
    VexaLogout logout;
    logout.SetSignInAction(nullptr);
    logout.SetLogoutAction(nullptr);
    if (mAutoTests) {
        mAutoTests->Destroy();
        mAutoTests.reset();
    }
    delete mAutoStartNetwork;
    // Set to null because the destructor deletes the same pointers again.
    mAutoStartNetwork = nullptr;
    delete mDeveloperShortcut;
    mDeveloperShortcut = nullptr;
    // The base clears last, after the helpers that were given the form's buttons are gone.
    MainWindow::Clear();
    Trace("<<-  Revidovuz | Clear");
}

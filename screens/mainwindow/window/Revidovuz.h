#pragma once

#include "screens/mainwindow/base/MainWindow.h"

#include <QMargins>
#include <QSize>
#include <QStringList>
#include <QTimer>

#include <memory>

class AutoStartNetwork;
class AutoTests;
class QShortcut;
class RevidovuzClass;
class TemporaryStorage;

// The one top-level window. It builds its form and, through its base, the
// tool bars, the view modes and the common actions; on its first show it
// opens the 3D View home mode and enables its buttons a second later. A
// close asks first; a receiver of AboutToCloseSignal may suspend it and
// accept it later (AcceptClosing), which closes without a second question.
class Revidovuz : public MainWindow
{
    Q_OBJECT
public:
    static constexpr int kHomeViewMode = 15;
    static constexpr int kReadyDelayMs = 1000;

    Revidovuz(std::shared_ptr<TemporaryStorage> storage, QWidget* parent = nullptr);
    ~Revidovuz() override;

    // After the event loop: releases the sign-in actions, the self tests,
    // the network auto-start and the developer shortcut, then the base.
    void Clear();

    RevidovuzClass* Ui() const { return ui; }
    QSize FixedWindowSize() const { return mWindowSize; }
    const QTimer& ReadyTimer() const { return mReadyTimer; }
    QShortcut* DeveloperShortcut() const { return mDeveloperShortcut; }
    AutoStartNetwork* NetworkAutoStart() const { return mAutoStartNetwork; }
    AutoTests* SelfTests() const { return mAutoTests.get(); }
    // Receivers of SignalShowFirstLaunchMessages (at most the one screen).
    int FirstLaunchConnections() const { return receivers(SIGNAL(SignalShowFirstLaunchMessages())); }

    // Sizes of the form; safe to repeat.
    void InitUISize();
    void InitIcons();
    // The home-page logo height for the free height (never under 30).
    static int LogoHeight(int freeHeight);
    // The buttons InitIcons dresses, in table order.
    static QStringList IconTableButtons();
    // The icon resource of a button of the table; empty for other names.
    static QString IconTableFile(const QString& button);

    void ShowEvent(QShowEvent* event) override;

signals:
    void ResizeSignal();
    void AboutToCloseSignal();
    void SignalShowFirstLaunchMessages();

public slots:
    void OpenShow3DViewMode();
    void SwitchViewMode(int viewId);
    void ResizeSlot();
    void SetEnabledButtons(bool enabled);
    void OnClickDoQuit();
    void OnMenuQuitTriggered();
    void AcceptClosing();
    void SuspendClosing();
    void Ready();
    void OnClick3dView();
    void OnClick3dModel();
    void OnClick3dLook();
    void OpenMainWindow();

    // The client size whose frame (the window manager's title bar and
    // borders) fills the available area exactly; never below 1 x 1.
    static QSize ClientSizeWithin(const QSize& available, const QMargins& frame);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Sizes the window so that its frame fits the screen's available area
    // and moves the frame into it when it sticks out.
    void FitFrameToScreen();
    void Init();
    void InitDeveloper();
    void RegisterSignals();
    void ConnectFirstLaunchMessages();

    RevidovuzClass* ui;
    QTimer mReadyTimer;
    bool mFirstShow = true;
    bool mStartReady = true;
    QShortcut* mDeveloperShortcut = nullptr;
    AutoStartNetwork* mAutoStartNetwork = nullptr;
    std::unique_ptr<AutoTests> mAutoTests;
    bool mAcceptClosing = false;
    QSize mWindowSize{1920, 1080};
    bool mEnablingButtons = false;
    bool mFirstLaunchConnected = false;
};

#pragma once

#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>

class VexaWaitingDialog;

// Told when the user cancels the waiting-for-connection dialog.
class IWaitingDialogPresenterDelegate
{
public:
    virtual ~IWaitingDialogPresenterDelegate() = default;
    virtual void OnCanceled() = 0;
};

// Shows and hides the waiting-for-connection dialog on the GUI thread. Its
// two signals are queued to it, so any thread may emit them; queued calls
// arrive in the order they were made.
class WaitingDialogPresenter : public QObject
{
    Q_OBJECT
public:
    explicit WaitingDialogPresenter(std::weak_ptr<IWaitingDialogPresenterDelegate> delegate);
    ~WaitingDialogPresenter() override;

    // The process-wide presenter of the waiting-for-connection service,
    // created with the service on first use; null once the application has
    // gone. Start-up calls it on the GUI thread.
    static WaitingDialogPresenter* Instance();

    // Any thread: asks for the dialog (SignalShowDialog), counted so that
    // a show asked before a cancel is told from one asked after it.
    void AskToShow();

    bool IsShown() const { return m_shown; }
    // The current dialog (a new one for every show), or null.
    VexaWaitingDialog* Dialog() const { return m_dialog.get(); }

signals:
    void SignalShowDialog();
    void SignalHideDialog();

public slots:
    // Hides the shown dialog and tells the delegate. Does nothing when no
    // dialog is shown, so a cancel that arrives after the dialog was hidden
    // (the connection came back first) stops nothing.
    void OnDialogCanceled();
    // Creates and shows a fresh dialog unless one is shown. A show asked
    // (AskToShow) before the last cancel never comes here: a worker that
    // asked just as the operator cancelled would bring the dialog back.
    void OnShowDialogInGuiThread();
    void OnHideDialogInGuiThread();

private:
    bool m_shown = false;
    std::unique_ptr<VexaWaitingDialog> m_dialog;
    std::weak_ptr<IWaitingDialogPresenterDelegate> m_delegate;
    // Counts the dialogs made, so a cancel queued by an earlier dialog is
    // told apart from one of the current dialog.
    std::uint64_t m_dialogNumber = 0;
    // Show requests asked (any thread) and taken (GUI thread), which queued
    // calls take in the order asked; those asked before the last cancel
    // belonged to the waits it ended.
    std::atomic<std::uint64_t> m_showsAsked{0};
    std::uint64_t m_showsTaken = 0;
    std::uint64_t m_showsCancelled = 0;
};

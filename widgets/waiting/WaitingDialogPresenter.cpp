#include "widgets/waiting/WaitingDialogPresenter.h"

#include "widgets/waiting/VexaWaitingDialog.h"
#include "widgets/waiting/WaitingDialogService.h"

WaitingDialogPresenter::WaitingDialogPresenter(std::weak_ptr<IWaitingDialogPresenterDelegate> delegate)
    : m_delegate(std::move(delegate))
{
    // Queued calls arrive in the order asked: the n-th show taken is the
    // n-th asked (AskToShow).
    connect(
        this, &WaitingDialogPresenter::SignalShowDialog, this,
        [this] {
            if (++m_showsTaken > m_showsCancelled)
                OnShowDialogInGuiThread();
        },
        Qt::QueuedConnection);
    connect(this, &WaitingDialogPresenter::SignalHideDialog, this, &WaitingDialogPresenter::OnHideDialogInGuiThread,
            Qt::QueuedConnection);
}

WaitingDialogPresenter::~WaitingDialogPresenter()
{
    m_delegate.reset();
    m_dialog.reset();
}

WaitingDialogPresenter* WaitingDialogPresenter::Instance()
{
    return WaitingDialogService::Instance().Presenter();
}

void WaitingDialogPresenter::AskToShow()
{
    ++m_showsAsked;
    emit SignalShowDialog();
}

void WaitingDialogPresenter::OnShowDialogInGuiThread()
{
    if (m_shown)
        return;
    m_dialog = std::make_unique<VexaWaitingDialog>();
    const std::uint64_t number = ++m_dialogNumber;
    connect(
        m_dialog.get(), &WaitingDialogBase::SignalCanceled, this,
        [this, number] {
            if (number == m_dialogNumber)
                OnDialogCanceled();
        },
        Qt::QueuedConnection);
    m_shown = true;
    m_dialog->show();
}

void WaitingDialogPresenter::OnHideDialogInGuiThread()
{
    if (!m_dialog || !m_shown)
        return;
    m_shown = false;
    m_dialog->hide();
}

void WaitingDialogPresenter::OnDialogCanceled()
{
    if (!m_dialog || !m_shown)
        return;
    OnHideDialogInGuiThread();
    if (const std::shared_ptr<IWaitingDialogPresenterDelegate> delegate = m_delegate.lock())
        delegate->OnCanceled();
    // The waits have been told to end: a show any of them asked until now
    // is theirs, not a new wait's.
    m_showsCancelled = m_showsAsked.load();
}

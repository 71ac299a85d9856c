/*
 * Joins the dialog to the stored proxy settings: events travel from the view through the delegate
 * to the handlers, which call the interactor and then close the view or keep it open. Create must
 * come before the handlers, which use the view and interactor unchecked.
 */
#include "screens/account/internetoptions/InternetOptionsPresenter.h"

#include "screens/account/internetoptions/InternetOptionsInteractor.h"
#include "screens/account/internetoptions/InternetOptionsView.h"

namespace {

const int kSystemProxy = 0;
const int kNoProxy = 2;

} // namespace

void InternetOptionsViewDelegate::OnClose()
{
    m_presenter->OnClose();
}

void InternetOptionsViewDelegate::OnCancelClicked()
{
    m_presenter->OnCancel();
}

void InternetOptionsViewDelegate::OnOkClicked()
{
    m_presenter->OnOk();
}

InternetOptionsPresenter::InternetOptionsPresenter() = default;

InternetOptionsPresenter::~InternetOptionsPresenter()
{
    Release();
}

void InternetOptionsPresenter::Create(QWidget* parent)
{
    m_delegate = std::make_shared<InternetOptionsViewDelegate>(this);
    m_view = std::make_unique<InternetOptionsView>(m_delegate, parent);
    m_interactor = std::make_unique<InternetOptionsInteractor>();
    m_view->SetSettings(m_interactor->Load());
}

int InternetOptionsPresenter::ShowView()
{
    // Without a view the answer is 0, the same as for a rejected dialog.
    return m_view ? m_view->exec() : 0;
}

void InternetOptionsPresenter::Release()
{
    m_interactor.reset();
    m_view.reset();
    m_delegate.reset();
}

void InternetOptionsPresenter::OnClose()
{
    m_interactor->Apply();
}

void InternetOptionsPresenter::OnCancel()
{
    m_interactor->Apply();
    // Dismiss bypasses the view's own reject, which would report OnClose and apply the settings a
    // second time.
    m_view->Dismiss();
}

void InternetOptionsPresenter::OnOk()
{
    // Must be read before Save overwrites the stored values, as it is what a failed check
    // restores.
    const ProxySettings previous = m_interactor->Load();
    const ProxySettings chosen = m_view->GetSettings();
    // The system and no-proxy choices leave the address and port fields disabled, so their content
    // must not block Ok.
    if (chosen.type != kNoProxy && chosen.type != kSystemProxy && !m_view->Validate())
        return;
    m_interactor->Save(chosen);
    if (chosen.type == kNoProxy) {
        m_view->accept();
        return;
    }
    // While waiting, the view is disabled and refuses to close, so it stays open until the check
    // returns.
    m_view->SetWaiting(true);
    const bool connected = m_interactor->CheckConnection();
    m_view->SetWaiting(false);
    if (connected) {
        m_view->accept();
        return;
    }
    // The check has told the user already; the old settings come back.
    m_interactor->Save(previous);
}

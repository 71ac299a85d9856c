/*
 * Carries the stored switches into the dialog and back: Show loads them and blocks in exec, while
 * a button click travels from the view through the delegate to the presenter, which closes the
 * view.
 */
#include "Sources/Device/Dialogs/ConnectDevicesPresenter.h"

#include "Sources/Device/Dialogs/ConnectDevicesInteractor.h"
#include "Sources/Device/Dialogs/ConnectDevicesView.h"

ConnectDevicesViewDelegate::ConnectDevicesViewDelegate(ConnectDevicesPresenter* presenter)
    : m_presenter(presenter)
{
}

void ConnectDevicesViewDelegate::OnOkClicked()
{
    m_presenter->OnOkClicked();
}

void ConnectDevicesViewDelegate::OnCancelClicked()
{
    m_presenter->OnCancelClicked();
}

// The view holds the delegate weakly, so m_delegate must exist before the view and stay held here
// for the buttons to work.
ConnectDevicesPresenter::ConnectDevicesPresenter(QWidget* parent)
    : m_delegate(std::make_shared<ConnectDevicesViewDelegate>(this))
    , m_view(std::make_unique<ConnectDevicesView>(m_delegate, parent))
    , m_interactor(std::make_unique<ConnectDevicesInteractor>())
{
}

ConnectDevicesPresenter::~ConnectDevicesPresenter() = default;

void ConnectDevicesPresenter::Show()
{
    // The states go in before exec, which does not return until the dialog has closed.
    m_view->SetCheckStates(m_interactor->Load());
    m_view->exec();
}

void ConnectDevicesPresenter::OnOkClicked()
{
    const ConnectDevicesFlags flags = m_view->GetCheckStates();
    m_interactor->Save(flags.canon, flags.photomechanics);
    m_view->close();
}

void ConnectDevicesPresenter::OnCancelClicked()
{
    m_view->close();
}

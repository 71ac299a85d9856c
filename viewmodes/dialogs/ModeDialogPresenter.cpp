/*
 * Passes the mode's requests on to the view and decides whether the user may leave the screen.
 * Each forwarding call does nothing while no view is set, so a mode may drive the presenter before
 * its view exists. The leave question is answered here without the view, through HoldSwitch.
 */
#include "viewmodes/dialogs/ModeDialogPresenter.h"

#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/dialogs/IModeView.h"
#include "viewmodes/dialogs/ModeDialogDelegate.h"
#include "viewmodes/dialogs/ModeDialogInteractor.h"
#include "viewmodes/manager/ViewModeSwitching.h"

ModeDialogPresenter::ModeDialogPresenter() = default;

// The interactor goes first, while the view still exists for anything its destructor touches. By
// the time the view goes, its weak reference to the delegate has expired unless someone else
// shares the delegate.
ModeDialogPresenter::~ModeDialogPresenter()
{
    m_interactor.reset();
    m_delegate.reset();
    m_view.reset();
}

void ModeDialogPresenter::SetView(std::unique_ptr<IModeView> view)
{
    m_view = std::move(view);
}

void ModeDialogPresenter::SetDelegate(std::shared_ptr<ModeDialogDelegate> delegate)
{
    m_delegate = std::move(delegate);
}

void ModeDialogPresenter::SetInteractor(std::unique_ptr<ModeDialogInteractor> interactor)
{
    m_interactor = std::move(interactor);
}

// Null until a view is set, so the caller must get the view created before it places the widget.
QWidget* ModeDialogPresenter::ViewWidget()
{
    return m_view ? m_view->ViewWidget() : nullptr;
}

void ModeDialogPresenter::Open(SharedTransmittedContainer data)
{
    if (m_view)
        m_view->Open(std::move(data));
}

void ModeDialogPresenter::Close()
{
    if (m_view)
        m_view->Close();
}

void ModeDialogPresenter::Reshow()
{
    if (m_view)
        m_view->Reshow();
}

void ModeDialogPresenter::Hide()
{
    if (m_view)
        m_view->Hide();
}

void ModeDialogPresenter::BeforeClose()
{
    if (m_view)
        m_view->BeforeClose();
}

void ModeDialogPresenter::BeforeOpen()
{
    if (m_view)
        m_view->BeforeOpen();
}

void ModeDialogPresenter::AfterOpen()
{
    if (m_view)
        m_view->AfterOpen();
}

// HoldSwitch may ask the user or start a save, so it is consulted only when the free-switch test
// fails.
bool ModeDialogPresenter::CanSwitchTo(int targetViewId)
{
    if (CanSwitchFreely(targetViewId, GetCurrentViewModeId()))
        return true;
    return !HoldSwitch(targetViewId);
}

void ModeDialogPresenter::Resize()
{
    if (m_view)
        m_view->Resize();
}

void ModeDialogPresenter::EnableButtons(bool enabled)
{
    if (m_view)
        m_view->EnableButtons(enabled);
}

void ModeDialogPresenter::ChangeEvent(QEvent* event)
{
    if (m_view)
        m_view->ChangeEvent(event);
}

// Qt hides a visible widget when its window flags change, so a view that is already showing has to
// be shown again afterwards.
void ModeDialogPresenter::SetWindowFlags(Qt::WindowFlags flags)
{
    if (m_view)
        m_view->setWindowFlags(flags);
}

bool ModeDialogPresenter::HoldSwitch(int)
{
    return false;
}

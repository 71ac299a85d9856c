/*
 * Turns the mode's requests into overridable hooks and carries the user's actions back to the
 * presenter through a delegate. BeforeOpen and BeforeClose bracket the opened state, and change
 * events get through only between them.
 */
#include "viewmodes/dialogs/ModeDialogView.h"

#include "viewmodes/dialogs/IModeDialog.h"
#include "viewmodes/dialogs/ShowLogoInLabel.h"

ModeDialogView::ModeDialogView(ModeDialogInfo listeners)
    : m_listeners(std::move(listeners))
{
    // The slots are looked up by signature at run time, so the main window is needed only as a
    // plain QObject.
    ConnectToMainWindowSlot(this, SIGNAL(SignalResize()), m_listeners.mainWindow, SLOT(ResizeSlot()));
    ConnectToMainWindowSlot(this, SIGNAL(SignalEnableButtons(bool)), m_listeners.mainWindow,
                            SLOT(SetEnabledButtons(bool)));
}

ModeDialogView::~ModeDialogView() = default;

void ModeDialogView::Open(SharedTransmittedContainer) {}
void ModeDialogView::Close() {}
void ModeDialogView::Reshow() {}
void ModeDialogView::Hide() {}

// Opened is set ahead of both hooks, so they can rely on IsOpened and on change events getting
// through.
void ModeDialogView::BeforeOpen()
{
    m_opened = true;
    OnBeforeOpen();
    OnOpen();
}

void ModeDialogView::AfterOpen()
{
    OnAfterOpen();
}

void ModeDialogView::BeforeClose()
{
    m_opened = false;
    OnBeforeClose();
}

void ModeDialogView::ChangeEvent(QEvent* event)
{
    if (m_opened)
        OnChangeEvent(event);
}

void ModeDialogView::Resize()
{
    OnResize();
}

void ModeDialogView::EnableButtons(bool enabled)
{
    OnEnableButtons(enabled);
}

void ModeDialogView::OnChangeEvent(QEvent*) {}
void ModeDialogView::OnResize() {}
void ModeDialogView::OnEnableButtons(bool) {}
void ModeDialogView::OnBeforeOpen() {}
void ModeDialogView::OnOpen() {}
void ModeDialogView::OnAfterOpen() {}
void ModeDialogView::OnBeforeClose() {}

void ModeDialogView::SetLogo(QLabel* label, QWidget* neighbour, int height)
{
    ShowLogoInLabel(label, neighbour, height);
}

// The view does not prolong the delegate's life; passing an empty pointer detaches it.
void ModeDialogView::SetDelegate(const std::shared_ptr<IModeDialogDelegate>& delegate)
{
    m_delegate = delegate;
}

// The locked pointer keeps the delegate alive until the action returns, even if the action makes
// the presenter release it.
void ModeDialogView::CallDelegate(void (IModeDialogDelegate::*action)())
{
    if (std::shared_ptr<IModeDialogDelegate> delegate = m_delegate.lock())
        ((*delegate).*action)();
}

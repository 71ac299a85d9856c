/*
 * Forwards the view's button actions to a presenter held by plain pointer, which must outlive the
 * delegate's use.
 */
#include "viewmodes/dialogs/ModeDialogDelegate.h"

#include "viewmodes/dialogs/ModeDialogPresenter.h"

ModeDialogDelegate::ModeDialogDelegate(ModeDialogPresenter* presenter)
    : m_presenter(presenter)
{
}

void ModeDialogDelegate::OnContinue()
{
    if (m_presenter)
        m_presenter->OnContinue();
}

void ModeDialogDelegate::OnBack()
{
    if (m_presenter)
        m_presenter->OnBack();
}

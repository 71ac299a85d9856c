/*
 * Passes each dialog button straight on to one presenter method, so the list changes, the import
 * and the hiding of the dialog are all decided there. With a null presenter a click does nothing.
 */
#include "screens/batch/importphotos/ImportPhotosViewDelegate.h"

#include "screens/batch/importphotos/ImportPhotosPresenter.h"

void ImportPhotosViewDelegate::OnContinue()
{
    if (m_presenter)
        m_presenter->StartImport();
}

void ImportPhotosViewDelegate::OnCancel()
{
    if (m_presenter)
        m_presenter->HideView();
}

void ImportPhotosViewDelegate::OnAddFiles()
{
    if (m_presenter)
        m_presenter->AddPhotos();
}

void ImportPhotosViewDelegate::OnRemoveFiles()
{
    if (m_presenter)
        m_presenter->RemoveSelectedPhotos();
}

void ImportPhotosViewDelegate::OnMoveUp()
{
    if (m_presenter)
        m_presenter->MoveUp();
}

void ImportPhotosViewDelegate::OnMoveDown()
{
    if (m_presenter)
        m_presenter->MoveDown();
}

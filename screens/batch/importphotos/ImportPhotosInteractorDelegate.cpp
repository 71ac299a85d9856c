#include "screens/batch/importphotos/ImportPhotosInteractorDelegate.h"

#include "screens/batch/importphotos/ImportPhotosPresenter.h"

void ImportPhotosInteractorDelegate::OnFinished(const AsyncJobStatus* status)
{
    if (!m_presenter || !status)
        return;
    // The importer's "reversed" is content moving leftward from photo to
    // photo: a series turning clockwise.
    m_presenter->OnImportImagesFinished(revidovuz::PhotoImporterResult{status->succeeded, status->reversed});
}

void ImportPhotosInteractorDelegate::OnProgress(float fraction)
{
    if (m_presenter)
        m_presenter->OnImportImagesProgress(fraction, nullptr);
}

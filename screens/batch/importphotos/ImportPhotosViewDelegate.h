/*
 * Adapts the dialog's callbacks to presenter calls; retranslation and confirmation are accepted
 * and ignored.
 */
#pragma once

#include "screens/batch/filessort/IFilesSortViewDelegate.h"

class ImportPhotosPresenter;

// Hands the file-order dialog's buttons to the photo import.
class ImportPhotosViewDelegate : public IFilesSortViewDelegate
{
public:
    explicit ImportPhotosViewDelegate(ImportPhotosPresenter* presenter) : m_presenter(presenter) {}

    void OnContinue() override;
    void OnCancel() override;
    void OnAddFiles() override;
    void OnRemoveFiles() override;
    void OnMoveUp() override;
    void OnMoveDown() override;
    void OnRetranslate() override {}
    void OnConfirmed() override {}

private:
    // Not owned. The null checks cannot notice a destroyed presenter, so it has to outlive the
    // last callback.
    ImportPhotosPresenter* m_presenter;
};

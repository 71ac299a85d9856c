#pragma once

#include "Module/Cloud/Common/UploadService/UploadContent.h"

#include <QString>

#include <memory>

class UploadDialogView;

// Runs the upload dialog over a model's attributes. The form edits the
// attributes it shows and carries every other field through unchanged; it
// has no account list, so the upload goes to the signed-in account. Several
// runs of Exec show the same form, with what the user entered last. GUI
// thread.
class UploadDialogPresenter
{
public:
    UploadDialogPresenter();
    ~UploadDialogPresenter();
    UploadDialogPresenter(const UploadDialogPresenter&) = delete;
    UploadDialogPresenter& operator=(const UploadDialogPresenter&) = delete;

    void SetParams(const CloudModelParams& params);
    // Runs the dialog modally; kind 0 a model upload, 1 a 3D View upload.
    // This form shows the same fields for both and has no use for the
    // option. True when the user accepted.
    bool Exec(int kind, int option);
    // The record loaded with the user's edits.
    CloudModelParams GetParams() const;
    // The token of the account chosen in the account list: always empty,
    // there is no list.
    QString GetToken() const;

    UploadDialogView* View() const { return m_view.get(); }

private:
    std::unique_ptr<UploadDialogView> m_view;
    CloudModelParams m_params;
};

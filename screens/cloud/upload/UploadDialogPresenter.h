#pragma once

#include "Module/Cloud/Common/UploadService/UploadContent.h"
#include "screens/account/tokens/IUserTokensView.h"

#include <QString>

#include <memory>

class UploadDialogView;
class UserTokensPresenter;

// Runs the upload dialog over a model's attributes. The form edits the
// attributes it shows and carries every other field through unchanged; its
// client token chooser picks the account the upload goes to. Several
// runs of Exec show the same form, with what the user entered last. GUI
// thread.
class UploadDialogPresenter : public IUserTokensPresenterDelegate
{
public:
    UploadDialogPresenter();
    ~UploadDialogPresenter() override;
    UploadDialogPresenter(const UploadDialogPresenter&) = delete;
    UploadDialogPresenter& operator=(const UploadDialogPresenter&) = delete;

    void SetParams(const CloudModelParams& params);
    // Runs the dialog modally; kind 0 a model upload, 1 a 3D View upload.
    // This form shows the same fields for both and has no use for the
    // option. True when the user accepted.
    bool Exec(int kind, int option);
    // The record loaded with the user's edits.
    CloudModelParams GetParams() const;
    // The token of the account chosen in the chooser: the signed-in user's
    // own or a client token; empty while nobody is signed in.
    QString GetToken() const;

    // A client token is stored only when the cloud names its account.
    bool ValidateToken(const QString& token) override;
    void OnCurrentTokenChanged(const QString& token) override;

    UploadDialogView* View() const { return m_view.get(); }

private:
    std::unique_ptr<UploadDialogView> m_view;
    CloudModelParams m_params;
    // Declared after the view: it goes first and the view finds it gone.
    std::shared_ptr<UserTokensPresenter> m_tokens;
};

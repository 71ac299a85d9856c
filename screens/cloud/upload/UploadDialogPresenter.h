#pragma once

#include "screens/account/tokens/IUserTokensView.h"
#include "screens/cloud/upload/IUploadDialogViewDelegate.h"
#include "Module/Cloud/Common/CloudUtils/CloudDialogs.h"
#include "Module/Cloud/Common/CloudUtils/UploadDialogOptions.h"

#include <QObject>
#include <QString>

#include <memory>

class AdvancedUploadOptionsView;
class QWidget;
class UploadDialogInteractor;
class UploadDialogPresenter;
class UploadDialogView;
class UserTokensPresenter;

// Hands the form's notifications to the presenter; the view holds it weakly,
// so a view that outlives the presenter's run talks to nobody.
class UploadDialogViewDelegate : public IUploadDialogViewDelegate
{
public:
    explicit UploadDialogViewDelegate(UploadDialogPresenter* presenter)
        : m_presenter(presenter)
    {
    }
    void OnAccessChanged() override;
    void OnUploadImageClicked() override;
    void OnChooseColorClicked() override;
    void OnHDZoomChecked() override;
    void OnRemovePictureClicked() override;
    void OnViewFitted() override;
    void OnZoomToggled() override;
    void OnAdvancedClicked() override;
    void OnUploadClicked() override;

private:
    UploadDialogPresenter* m_presenter;
};

// Runs the upload dialog for one run of a runner: a 3D View or model upload,
// or the edit of a cloud model's information, and the account the upload
// goes to (the signed-in user or one of the user's client tokens). Nothing
// is kept in settings: every value comes from the caller's record and goes
// back in it. The cloud flows run it through their dialog interface. GUI
// thread.
class UploadDialogPresenter : public QObject, public IUserTokensPresenterDelegate, public clouddialogs::IUploadDialog
{
public:
    explicit UploadDialogPresenter(QWidget* parent = nullptr);
    ~UploadDialogPresenter() override;
    UploadDialogPresenter(const UploadDialogPresenter&) = delete;
    UploadDialogPresenter& operator=(const UploadDialogPresenter&) = delete;

    void SetOptions(const UploadDialogOptions& options) override;
    // 1 accepted, 0 cancelled; the record is collected before the accept.
    int ExecUpload(bool is3DView) override;
    // 1 accepted, 0 cancelled; the record is collected after either.
    int ExecUpdate(bool zoomAllowed, bool backgroundImageEditable) override;
    UploadDialogOptions GetOptions() const override;
    // The chosen client token or the signed-in user's own; empty while
    // nobody is signed in.
    QString GetChosenToken() const override;

    // A client token is stored only when the cloud can be reached and names
    // a valid account for it.
    bool ValidateToken(const QString& token) override;
    void OnCurrentTokenChanged(const QString& token) override;

    void OnAccessChanged();
    void OnUploadImageClicked();
    void OnChooseColorClicked();
    void OnHDZoomChecked();
    void OnRemovePictureClicked();
    void RefreshBackgroundPreview();
    void OnZoomToggled();
    void OnAdvancedClicked();
    void OnUploadClicked();

    UploadDialogView* View() const { return m_view; }
    AdvancedUploadOptionsView* AdvancedView() const { return m_advanced; }

private:
    void FillView(const UploadDialogOptions& options);
    void FillAdvancedView(const UploadDialogOptions& options);
    void CollectFromView();
    // False, with "#ConnectionProblem" shown, when the cloud is out of reach;
    // else whether the token names a valid account (the refusal text shown
    // when not).
    bool CheckToken(const QString& token, const QString& refusal);
    void ShowPreview(const QImage& image);

    std::shared_ptr<UploadDialogViewDelegate> m_delegate;
    std::unique_ptr<UploadDialogInteractor> m_interactor;
    UploadDialogView* m_view = nullptr;
    std::shared_ptr<UserTokensPresenter> m_tokens;
    AdvancedUploadOptionsView* m_advanced = nullptr;
    bool m_zoomAllowed = true;
};

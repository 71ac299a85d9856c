#pragma once

#include "Sources/Utils/RegService/UserInfo.h"
#include "screens/account/RegErrorProcessing.h"
#include "screens/account/accountinfo/AccountInfoForm.h"
#include "widgets/dialogs/IVexaDialogScrollArea.h"
#include "widgets/validation/Validator.h"

// Edits the public profile and the personal and company details of the
// signed-in cloud account on three pages, validates every field and sends
// the whole edited profile; on success the edited values are copied into
// the user object it was handed, so its caller sees them.
class VexaAccountInfo : public IVexaDialogScrollArea, public RegErrorProcessing
{
    Q_OBJECT
public:
    enum class Page { Account, Personal, Company };

    VexaAccountInfo(SharedUserInfo user, QWidget* parent);
    ~VexaAccountInfo() override;

    // 0 at once without a user; otherwise fills the form and runs it
    // modally: 1 after a successful save, 0 otherwise.
    virtual int Exec();
    virtual void ConnectSignals();

    void ShowTab(Page page);
    // Shows the page that holds the field and focuses it (a refused save
    // does this before its message).
    void ShowField(QWidget* field);
    // The current signed-in user's public page, whatever record is edited.
    void UpdatePublicProfile();
    // Validates (the first failure is shown), then sends the profile.
    void Save();

    const AccountInfoForm& Form() const { return m_form; }

    void SetDefaultTitle() override;
    void ApplyStyle() override;
    void FitToScreen() override;

private:
    void FillCountries();
    void FillFields();
    void RegisterValidation();
    void OnLongDescriptionChanged();
    void OnBioChanged();
    void OnCompanyEmailEdited(const QString& text);

    SharedUserInfo m_user;
    AccountInfoForm m_form;
    fieldvalidation::Validator m_validator;
    bool m_textsSet = false;
};

#include "screens/account/SignInPresenter.h"

#include "Module/Cloud/Common/Proxy.h"
#include "Sources/Device/Dialogs/ConnectDevicesPresenter.h"
#include "Sources/Utils/Languages/Edition.h"
#include "screens/account/ISignInInteractorDelegate.h"
#include "screens/account/ISignInViewDelegate.h"
#include "screens/account/SavedAccounts.h"
#include "screens/account/SignInInteractor.h"
#include "screens/account/SignInView.h"
#include "screens/account/SigninViaSocialNetworksView.h"
#include "screens/account/internetoptions/InternetOptionsPresenter.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"

#include <QPointer>

namespace {

// The interactor's way back to the presenter.
class SignInInteractorDelegate : public ISignInInteractorDelegate
{
public:
    explicit SignInInteractorDelegate(SignInPresenter* presenter) : m_presenter(presenter) {}
    QString GetEmail() override { return m_presenter ? m_presenter->GetEmail() : QString(); }
    QString GetPassword() override { return m_presenter ? m_presenter->GetPassword() : QString(); }

private:
    QPointer<SignInPresenter> m_presenter;
};

// The view's way back to the presenter.
class SignInViewDelegate : public ISignInViewDelegate
{
public:
    explicit SignInViewDelegate(SignInPresenter* presenter) : m_presenter(presenter) {}

    QVariant GetUserSetting(const QString& key) override
    {
        return m_presenter ? m_presenter->GetUserSetting(key) : QVariant();
    }
    QString GetSavedPassword() override { return m_presenter ? m_presenter->GetSavedPassword() : QString(); }
    QString GetCurrentLogin() override { return m_presenter ? m_presenter->GetCurrentLogin() : QString(); }
    QStringList GetSavedLogins() override
    {
        return m_presenter ? m_presenter->GetSavedLogins() : QStringList{QString()};
    }
    QString GetLogoPath() override { return m_presenter ? m_presenter->GetLogoPath() : QString(); }
    void OnSavePasswordChanged(int state) override { Call([state](SignInPresenter* p) { p->OnSavePasswordChanged(state); }); }
    void OnInternetOptionsClicked() override { Call([](SignInPresenter* p) { p->OnInternetOptionsClicked(); }); }
    void OnWorkOfflineClicked() override { Call([](SignInPresenter* p) { p->OnWorkOfflineClicked(); }); }
    void OnForgotPswClicked() override { Call([](SignInPresenter* p) { p->OnForgotPswClicked(); }); }
    void OnConnectDevicesClicked() override { Call([](SignInPresenter* p) { p->OnConnectDevicesClicked(); }); }
    void OnSingInClicked() override { Call([](SignInPresenter* p) { p->OnSingInClicked(); }); }
    void OnSignUpClicked() override { Call([](SignInPresenter* p) { p->OnSignUpClicked(); }); }
    void OnSignInViaSocialNetworksClicked() override
    {
        Call([](SignInPresenter* p) { p->OnSignInViaSocialNetworksClicked(); });
    }
    bool SetLanguage(const QString& code) override { return m_presenter && m_presenter->SetLanguage(code); }
    void StartNetworkAutoStart(QAbstractButton* button) override
    {
        Call([button](SignInPresenter* p) { p->StartNetworkAutoStart(button); });
    }
    void CheckProxy() override { Call([](SignInPresenter* p) { p->CheckProxy(); }); }
    void ApplyProxySettings() override { Call([](SignInPresenter* p) { p->ApplyProxySettings(); }); }
    void ForgetSavedPassword() override { Call([](SignInPresenter* p) { p->ForgetSavedPassword(); }); }
    int GetProxyType() override { return m_presenter ? m_presenter->GetProxyType() : 2; }

private:
    template <typename F>
    void Call(F f)
    {
        if (m_presenter)
            f(m_presenter.data());
    }

    QPointer<SignInPresenter> m_presenter;
};

constexpr int kChecked = 2;

} // namespace

SignInPresenter::SignInPresenter()
    : SignInPresenter(IsRegionalEdition())
{
}

SignInPresenter::SignInPresenter(bool regionalEdition)
{
    m_viewDelegate = std::make_shared<SignInViewDelegate>(this);
    m_view = std::make_unique<SignInView>(m_viewDelegate, regionalEdition);
    m_interactorDelegate = std::make_shared<SignInInteractorDelegate>(this);
    m_interactor = std::make_unique<SignInInteractor>(m_interactorDelegate);
}

SignInPresenter::~SignInPresenter()
{
    // The view may still ask (an unticked "Save password" forgets the
    // password) after the interactor is gone.
    m_interactor.reset();
    m_interactorDelegate.reset();
    m_view.reset();
    m_viewDelegate.reset();
}

void SignInPresenter::SetOptions(bool first, bool second)
{
    m_firstOption = first;
    m_secondOption = second;
}

void SignInPresenter::SetConnectDevicesVisible(bool visible)
{
    m_view->SetConnectDevicesVisible(visible);
}

int SignInPresenter::Exec()
{
    return m_view->exec() == QDialog::Accepted ? 1 : 0;
}

QString SignInPresenter::GetEmail()
{
    return m_view ? m_view->GetEmail() : QString();
}

QString SignInPresenter::GetPassword() const
{
    return m_view ? m_view->GetPassword() : QString();
}

QVariant SignInPresenter::GetUserSetting(const QString& key)
{
    return SignInInteractor::GetUserSetting(key);
}

QString SignInPresenter::GetSavedPassword() const
{
    return m_interactor ? m_interactor->GetSavedPassword() : QString();
}

QString SignInPresenter::GetCurrentLogin() const
{
    return m_interactor ? m_interactor->GetCurrentLogin() : QString();
}

QStringList SignInPresenter::GetSavedLogins() const
{
    return m_interactor ? m_interactor->GetSavedLogins() : QStringList{QString()};
}

QString SignInPresenter::GetLogoPath() const
{
    return SignInInteractor::GetLogoPath();
}

void SignInPresenter::Trace(const char* prefix, const char* name)
{
    SignInInteractor::Log(QString::fromLatin1(prefix) + QString::fromLatin1(name));
}

void SignInPresenter::OnSingInClicked()
{
    if (!m_view->Validate())
        return;
    Trace("->> ", "OnSingInClicked");
    m_view->setEnabled(false);
    const QString email = m_view->GetEmail();
    const bool signedIn = m_interactor->SignIn(email, m_view->GetPassword());
    m_view->setEnabled(true);
    if (signedIn)
        m_view->accept();
    Trace("<<- ", "OnSingInClicked");
}

void SignInPresenter::OnForgotPswClicked()
{
    Trace("->> ", "OnForgotPswClicked");
    VexaMessageBoxYesNo question(QString(), QStringLiteral("reg_reset_password"), nullptr);
    if (ExecMessageBoxAccepted(&question))
        SendPasswordReset();
    Trace("<<- ", "OnForgotPswClicked");
}

void SignInPresenter::SendPasswordReset()
{
    m_interactor->ClearCurrentAccount();
    const QString email = m_view->GetEmail();
    if (email.isEmpty()) {
        VexaMessageBox box(QString(), QStringLiteral("#EnterYourEmail"), nullptr);
        ExecMessageBox(&box);
        return;
    }
    m_view->setEnabled(false);
    const bool sent = m_interactor->RequestPasswordReset(SignInInteractor::MakeUser(email, QString()));
    m_view->setEnabled(true);
    if (sent) {
        VexaMessageBox box(QString(), QStringLiteral("reg_check_emal_for_password"), nullptr);
        ExecMessageBox(&box);
    } else {
        m_interactor->ProcessError(m_interactor->GetLastError(), 0);
    }
}

void SignInPresenter::OnWorkOfflineClicked()
{
    Trace("->> ", "OnWorkOfflineClicked");
    m_interactor->WorkOffline();
    m_view->accept();
    Trace("<<- ", "OnWorkOfflineClicked");
}

void SignInPresenter::OnInternetOptionsClicked()
{
    Trace("->> ", "OnInternetOptionsClicked");
    InternetOptionsPresenter options;
    options.Create(m_view.get());
    options.ShowView();
    options.Release();
    m_view->UpdateProxyLabel();
    Trace("<<- ", "OnInternetOptionsClicked");
}

void SignInPresenter::OnConnectDevicesClicked()
{
    Trace("->> ", "OnConnectDevicesClicked");
    ConnectDevicesPresenter(m_view.get()).Show();
    Trace("<<- ", "OnConnectDevicesClicked");
}

void SignInPresenter::OnSavePasswordChanged(int state)
{
    SignInInteractor::SetUserSetting(QStringLiteral("SavePsw"), state == kChecked);
}

void SignInPresenter::OnSignUpClicked()
{
}

void SignInPresenter::OnSignInViaSocialNetworksClicked()
{
    SigninViaSocialNetworksView note(m_view.get());
    note.exec();
}

bool SignInPresenter::SetLanguage(const QString& code)
{
    return m_interactor && m_interactor->SetLanguage(code);
}

void SignInPresenter::StartNetworkAutoStart(QAbstractButton* button)
{
    if (m_interactor)
        m_interactor->StartNetworkAutoStart(button);
}

void SignInPresenter::CheckProxy()
{
    if (m_interactor)
        m_interactor->CheckProxy();
}

void SignInPresenter::ApplyProxySettings()
{
    Proxy::ApplySettings();
}

void SignInPresenter::ForgetSavedPassword()
{
    SavedAccounts::Instance().ForgetPassword();
}

int SignInPresenter::GetProxyType() const
{
    return Proxy::Type();
}

#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class QAbstractButton;

// What the sign-in view asks of its presenter: every value it shows and
// every click it reports.
class ISignInViewDelegate
{
public:
    virtual ~ISignInViewDelegate() = default;
    virtual QVariant GetUserSetting(const QString& key) = 0;
    virtual QString GetSavedPassword() = 0;
    virtual QString GetCurrentLogin() = 0;
    virtual QStringList GetSavedLogins() = 0;
    virtual QString GetLogoPath() = 0;
    // state: the check box's Qt::CheckState.
    virtual void OnSavePasswordChanged(int state) = 0;
    virtual void OnInternetOptionsClicked() = 0;
    virtual void OnWorkOfflineClicked() = 0;
    virtual void OnForgotPswClicked() = 0;
    virtual void OnConnectDevicesClicked() = 0;
    virtual void OnSingInClicked() = 0;
    virtual void OnSignUpClicked() = 0;
    virtual void OnSignInViaSocialNetworksClicked() = 0;
    virtual bool SetLanguage(const QString& code) = 0;
    virtual void StartNetworkAutoStart(QAbstractButton* button) = 0;
    virtual void CheckProxy() = 0;
    virtual void ApplyProxySettings() = 0;
    virtual void ForgetSavedPassword() = 0;
    // The stored proxy type; 2 (no proxy) when none is stored.
    virtual int GetProxyType() = 0;
};

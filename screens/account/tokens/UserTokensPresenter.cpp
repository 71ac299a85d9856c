#include "screens/account/tokens/UserTokensPresenter.h"

#include "screens/account/SignInGate.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/RegService.h"

UserTokensPresenter::UserTokensPresenter(const QString& keyFile)
    : m_store(keyFile)
{
}

UserTokensPresenter::~UserTokensPresenter() = default;

void UserTokensPresenter::OnLogIn(IUserTokensView* view, IUserTokensPresenterDelegate* delegate)
{
    if (!view)
        return;
    m_view = view;
    m_delegate = delegate;
    RegService::Instance().AddLogInListener(this);
    RegService::Instance().AddLogOutListener(this);
    const SharedUserInfo user = RegService::Instance().GetCurrentUser();
    if (IsSignedIn() && user) {
        m_store.SetUser(*user);
        Reload();
        LogHub::Log(QStringLiteral("UserTokenManager::OnLogIn"), false);
        return;
    }
    m_store.Reset();
    m_view->ClearTokens();
    m_currentName.clear();
}

QString UserTokensPresenter::GetCurrentTokenName() const
{
    if (!m_currentName.isEmpty())
        return m_store.GetToken(m_currentName);
    const SharedUserInfo user = RegService::Instance().GetCurrentUser();
    return user && m_store.HasUser() ? user->jwt : QString();
}

void UserTokensPresenter::OnLogIn(const SharedUserInfo& user)
{
    m_store.SetUser(user ? *user : UserInfo());
    Reload();
    LogHub::Log(QStringLiteral("UserTokenManager::OnLogIn"), false);
}

void UserTokensPresenter::OnLogOut(const SharedUserInfo&)
{
    Clear();
    LogHub::Log(QStringLiteral("UserTokenManager::OnLogOut"), false);
}

void UserTokensPresenter::Reload()
{
    if (m_view)
        m_view->SetEnabled(false);
    m_store.Load();
    if (m_view) {
        m_view->InitTokens(m_store.TokenNames());
        m_view->SetEnabled(true);
    }
    m_currentName.clear();
    if (m_view)
        m_view->SetCurrentTokenName(QString());
    NotifyDelegate();
}

void UserTokensPresenter::OnTokenSelected()
{
    if (!m_view)
        return;
    m_currentName = m_view->CurrentTokenName();
    NotifyDelegate();
}

void UserTokensPresenter::OnAccountTokenSelected()
{
    m_currentName.clear();
    NotifyDelegate();
}

void UserTokensPresenter::OnAddToken()
{
    if (!m_view)
        return;
    QString name;
    QString token;
    for (;;) {
        if (!m_view->ShowAddTokenDialog(name, token)) {
            // The list showed the own account while the dialog was open;
            // the chosen client token comes back so the list shows the
            // account uploads really go to.
            m_view->SetCurrentTokenName(m_currentName);
            return;
        }
        if (m_store.Contains(name)) {
            m_view->MessageBox(QStringLiteral("#TokenAlreadyExists"));
            continue;
        }
        // A refused token is not offered again: the field hides what it
        // holds, and what the operator types next would be added to it.
        if (m_delegate && !m_delegate->ValidateToken(token)) {
            token.clear();
            continue;
        }
        break;
    }
    if (m_store.AddToken(name, token)) {
        m_view->AddToken(name);
        m_store.Save();
        m_currentName = name;
        m_view->SetCurrentTokenName(name);
        NotifyDelegate();
        return;
    }
    m_view->MessageBox(QStringLiteral("Can't add token. Please try one more time."));
    SelectToken(QString(), !m_currentName.isEmpty());
}

void UserTokensPresenter::OnEditToken()
{
    if (!m_view)
        return;
    QString name = m_currentName;
    QString token = GetCurrentTokenName();
    const QString oldToken = token;
    for (;;) {
        if (!m_view->ShowEditTokenDialog(name, token))
            return;
        const bool stored = m_store.Contains(name);
        const bool tokenChanged = token != oldToken;
        if (stored && name != m_currentName) {
            m_view->MessageBox(QStringLiteral("#TokenAlreadyExists"));
            continue;
        }
        if (m_delegate && !m_delegate->ValidateToken(token)) {
            token.clear();
            continue;
        }
        if (stored) {
            if (!m_store.EditToken(name, token)) {
                m_view->MessageBox(QStringLiteral("Can't edit token. Please try one more time."));
                continue;
            }
        } else {
            m_store.RemoveToken(m_currentName);
            if (!m_store.AddToken(name, token)) {
                m_view->MessageBox(QStringLiteral("Can't add new token. Please try one more time."));
                continue;
            }
            m_view->RemoveToken(m_currentName);
            m_view->AddToken(name);
        }
        m_store.Save();
        SelectToken(name, tokenChanged);
        return;
    }
}

void UserTokensPresenter::OnSignInRequested()
{
    SignInGate::Instance().EnsureSignedIn(nullptr, true, false);
}

void UserTokensPresenter::OnViewDestroyed()
{
    m_view = nullptr;
}

void UserTokensPresenter::OnDeleteToken(const QString& name)
{
    if (!m_view || !m_view->AskQuestion(QStringLiteral("#DeleteTokenQuestion")))
        return;
    m_view->RemoveToken(name);
    m_store.RemoveToken(name);
    m_store.Save();
    m_currentName.clear();
    m_view->SetCurrentTokenName(QString());
    NotifyDelegate();
}

bool UserTokensPresenter::SelectToken(const QString& name, bool notify)
{
    if (!name.isEmpty() && !m_store.Contains(name))
        return false;
    m_currentName = name;
    if (m_view)
        m_view->SetCurrentTokenName(name);
    if (notify)
        NotifyDelegate();
    return true;
}

void UserTokensPresenter::NotifyDelegate()
{
    if (m_delegate)
        m_delegate->OnCurrentTokenChanged(GetCurrentTokenName());
}

void UserTokensPresenter::RemoveToken(const QString& name)
{
    if (m_store.RemoveToken(name) && m_view)
        m_view->RemoveToken(name);
}

void UserTokensPresenter::Clear()
{
    m_store.Reset();
    if (m_view)
        m_view->ClearTokens();
    m_currentName.clear();
}

bool UserTokensPresenter::IsSignedIn() const
{
    return SignInGate::Instance().State() != 0;
}

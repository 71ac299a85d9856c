#pragma once

#include "screens/account/tokens/IUserTokensView.h"
#include "screens/account/tokens/UserTokensManager.h"

#include "Sources/Utils/RegService/LogListeners.h"

#include <memory>

// Connects the client token chooser view, the user's client tokens and the
// screen that embeds the view: the screen asks here for the token to upload
// with and is told when it changes. Created shared by that screen; the view
// gets it as weak delegate, then the screen calls OnLogIn(view, itself).
class UserTokensPresenter : public ILogInListener, public ILogOutListener, public IUserTokensViewDelegate
{
public:
    // An empty key file means the program's own (the store's).
    explicit UserTokensPresenter(const QString& keyFile = QString());
    ~UserTokensPresenter() override;

    // Attaches the view and the screen and follows sign-in and sign-out
    // from now on. Nothing without a view.
    void OnLogIn(IUserTokensView* view, IUserTokensPresenterDelegate* delegate);

    // The token uploads are authorised with: the chosen client token, or
    // the signed-in user's own; empty while nobody is signed in.
    QString GetCurrentTokenName() const;

    void OnLogIn(const SharedUserInfo& user) override;
    void OnLogOut(const SharedUserInfo& user) override;

    void OnTokenSelected() override;
    void OnAccountTokenSelected() override;
    void OnAddToken() override;
    void OnEditToken() override;
    void OnSignInRequested() override;
    void OnViewDestroyed() override;
    void OnDeleteToken(const QString& name) override;

    // False, changing nothing, for a name not stored.
    bool SelectToken(const QString& name, bool notify);
    void NotifyDelegate();
    void RemoveToken(const QString& name);
    void Clear();
    bool IsSignedIn() const;

    UserTokensManager& Store() { return m_store; }

private:
    void Reload();

    QString m_currentName;
    IUserTokensView* m_view = nullptr;
    IUserTokensPresenterDelegate* m_delegate = nullptr;
    UserTokensManager m_store;
};

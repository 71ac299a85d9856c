#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// How an uploading screen takes part in choosing the account its uploads go
// to (the upload dialog, the batch screen).
class IUserTokensPresenterDelegate
{
public:
    virtual ~IUserTokensPresenterDelegate() = default;
    // True when the token may be stored; when false the operator has
    // already been told why.
    virtual bool ValidateToken(const QString& token) = 0;
    // The token to authorise uploads with changed to token.
    virtual void OnCurrentTokenChanged(const QString& token) = 0;
};

// What the chooser view reports to its presenter (GUI thread).
class IUserTokensViewDelegate
{
public:
    virtual ~IUserTokensViewDelegate() = default;
    virtual void OnTokenSelected() = 0;
    virtual void OnAccountTokenSelected() = 0;
    virtual void OnAddToken() = 0;
    virtual void OnEditToken() = 0;
    virtual void OnSignInRequested() = 0;
    virtual void OnViewDestroyed() = 0;
    virtual void OnDeleteToken(const QString& name) = 0;
};

// The chooser view. The operations that change widgets may be called from
// any thread; they are carried out on the view's thread. The dialogs and the
// question run modally on the GUI thread.
class IUserTokensView
{
public:
    virtual ~IUserTokensView() = default;
    virtual void SetDelegate(const std::weak_ptr<IUserTokensViewDelegate>& delegate) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    // The two fixed items ("#AddNewTokenItem", "#CurrentTokenItem"), then
    // the names.
    virtual void InitTokens(const QStringList& names) = 0;
    // Empties the list, fixed items included.
    virtual void ClearTokens() = 0;
    virtual void AddToken(const QString& name) = 0;
    virtual void RemoveToken(const QString& name) = 0;
    virtual void AddTokens(const QStringList& names) = 0;
    virtual void MessageBox(const QString& text) = 0;
    // The chosen client token's name; empty for the fixed items.
    virtual QString CurrentTokenName() const = 0;
    // Empty selects "#CurrentTokenItem".
    virtual void SetCurrentTokenName(const QString& name) = 0;
    virtual bool ShowAddTokenDialog(QString& name, QString& token) = 0;
    virtual bool ShowEditTokenDialog(QString& name, QString& token) = 0;
    virtual bool AskQuestion(const QString& text) = 0;
};

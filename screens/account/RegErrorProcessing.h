#pragma once

#include "Module/Cloud/Common/OrbError.h"

#include <QPointer>
#include <QString>
#include <QWidget>

// How an account dialog answers a failed cloud request: a message, a yes/no
// question or a new sign-in. The owning dialog becomes the parent of any
// sign-in dialog opened from here; the boxes themselves have no parent and
// the application title. GUI thread.
class RegErrorProcessing
{
public:
    // ProcessError flags.
    static constexpr int kTokenMessage = 1;   // 403: a token text reads as "sign in again"
    static constexpr int kTrySignIn = 2;      // 409: add "#TrySignIn"
    static constexpr int kAskOnPrecondition = 4; // 412: ask, the answer is the result
    static constexpr int kSignInOnToken = 8;  // 403 token text: also open the sign-in dialog

    explicit RegErrorProcessing(QWidget* owner);
    virtual ~RegErrorProcessing();

    // By HTTP code and flags (above); true only for a yes to a 412 question.
    // A request that got no answer shows what kept it (no connection, the
    // host not found, no answer in time) instead.
    virtual bool ProcessError(const orbqApi::OrbError& error, int flags);
    // By the server's error kind and the operation that failed (1 sign-in,
    // 5 password, 6 profile, 7 activation e-mail, 8 sign-up, 10 account
    // refresh, 0 any request); true only for a yes to "not activated". When
    // no answer came, the operation's message is followed by what kept it.
    bool ProcessErrorKind(int operation, const orbqApi::OrbError& error);

    bool ShowError(const QString& text);
    bool AskYesNo(const QString& text);
    bool ShowErrorTrySignIn(const QString& text);
    bool ShowTokenError(const QString& text, int flags);
    bool ShowErrorAndSignIn(const QString& text);
    bool ShowCannotMakePayment();

protected:
    QWidget* Owner() const { return m_owner; }

private:
    QPointer<QWidget> m_owner;
};

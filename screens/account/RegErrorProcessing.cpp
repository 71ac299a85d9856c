/*
 * Answers a failed cloud request with a message box and, for some failures, a sign-in dialog, and
 * gives the caller one bool to act on. ProcessError chooses by HTTP code and the caller's flags,
 * ProcessErrorKind by the server's error kind, and both first deal with a request that got no
 * answer. ShowError returns false so that the other paths can return its result directly; a true
 * comes only from a box the user accepted.
 */
#include "screens/account/RegErrorProcessing.h"

#include "Module/Cloud/Common/ConnectionChecks/ConnectionFailure.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "screens/account/SignInGate.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"

#include <QWidget>

namespace {

// Catalogue texts keep their line breaks as the two characters \n.
QString WithLineBreaks(QString text)
{
    return text.replace(QLatin1String("\\n"), QLatin1String("\n"));
}

// What kept a request from any answer, named; empty when it was answered
// (or failed otherwise).
QString FailureSentence(const orbqApi::OrbError& error)
{
    if (!error.IsNoConnection())
        return QString();
    return NetworkCheck::FailureText(NetworkCheck::FailureOf(error.Code(), error.NetworkError()));
}

} // namespace

RegErrorProcessing::RegErrorProcessing(QWidget* owner)
    : m_owner(owner)
{
}

RegErrorProcessing::~RegErrorProcessing() = default;

bool RegErrorProcessing::ProcessError(const orbqApi::OrbError& error, int flags)
{
    // No answer at all: the cause, in the operator's language, in place of
    // the network layer's own text.
    const QString failure = FailureSentence(error);
    // Comes before the switch, so a request without an answer ignores the flags and always gives
    // false.
    if (!failure.isEmpty())
        return ShowError(failure);
    const QString text = error.GetUserMessage();
    switch (error.Code()) {
    case 403:
        // Either bit is enough: flags of 8 masked with 1 | 8 leave 8 and go to ShowTokenError,
        // while flags of 6 leave 0 and show the text as it is.
        if (flags & (kTokenMessage | kSignInOnToken))
            return ShowTokenError(text, flags);
        return ShowError(text);
    case 412:
        if (flags & kAskOnPrecondition)
            return AskYesNo(text);
        return ShowError(text);
    case 409:
        if (flags & kTrySignIn)
            return ShowErrorTrySignIn(text);
        return ShowError(text);
    default:
        return ShowError(text);
    }
}

bool RegErrorProcessing::ProcessErrorKind(int operation, const orbqApi::OrbError& error)
{
    const ServerErrorCode kind = error.ServerCode();
    // "Could not sign in." and the like say what failed when no answer came.
    const QString failure = FailureSentence(error);
    if (!failure.isEmpty())
        return ShowError(ServerErrorMessage(operation, kind) + QLatin1Char('\n') + failure);
    const QString message = ServerErrorMessage(operation, kind);
    switch (kind) {
    case ServerErrorCode::TokenInvalid:
    case ServerErrorCode::TokenExpired:
        ShowError(message);
        // The sign-in opens after the message box is done with. m_owner is a QPointer, so a dialog
        // destroyed in the meantime is passed as null, not as a dangling pointer. The result stays
        // false even if the user signs in: the failed request has not been repeated.
        SignInGate::Instance().ShowSignIn(m_owner, true, true);
        return false;
    case ServerErrorCode::NotActivated:
        return AskYesNo(message);
    case ServerErrorCode::AlreadyExists:
        // The sign-in hint is added here without any flag, unlike the 409 case of ProcessError.
        return ShowErrorTrySignIn(message);
    default:
        return ShowError(message);
    }
}

bool RegErrorProcessing::ShowError(const QString& text)
{
    VexaMessageBox box(QString(), text, nullptr);
    ExecMessageBox(&box);
    return false;
}

bool RegErrorProcessing::AskYesNo(const QString& text)
{
    VexaMessageBoxYesNo box(text);
    return ExecMessageBoxAccepted(&box);
}

bool RegErrorProcessing::ShowErrorTrySignIn(const QString& text)
{
    return ShowError(text + QLatin1Char('\n') + TranslatorMessage::Tr(QStringLiteral("#TrySignIn")));
}

bool RegErrorProcessing::ShowTokenError(const QString& text, int flags)
{
    // A 403 counts as a token problem only if its text contains "token" in any letter case. With
    // flags of 1, "Invalid Token" shows the catalogue text and opens no dialog; with 8 the sign-in
    // follows. "Access denied" is shown unchanged and opens nothing, even with 8.
    const bool aboutToken = text.toLower().contains(QLatin1String("token"));
    ShowError(aboutToken ? WithLineBreaks(TranslatorMessage::Tr(QStringLiteral("#TokenExpiredPleaseSignIn"))) : text);
    if ((flags & kSignInOnToken) && aboutToken)
        SignInGate::Instance().ShowSignIn(m_owner, true, true);
    return false;
}

bool RegErrorProcessing::ShowErrorAndSignIn(const QString& text)
{
    ShowError(text);
    SignInGate::Instance().ShowSignIn(m_owner, true, true);
    return false;
}

// Unlike the other plain messages, this one reports whether the box was accepted.
bool RegErrorProcessing::ShowCannotMakePayment()
{
    VexaMessageBox box(QString(), WithLineBreaks(TranslatorMessage::Tr(QStringLiteral("#CannotMakePayment"))), nullptr);
    return ExecMessageBoxAccepted(&box);
}

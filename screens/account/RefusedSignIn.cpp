#include "screens/account/RefusedSignIn.h"

#include "Module/Cloud/Common/RefusedAuthorization.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/RegService/RegService.h"
#include "screens/account/SignInGate.h"
#include "screens/account/logout/VexaLogout.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <mutex>

namespace {

// The token of an Authorization value ("JWT <token>", "Bearer <token>").
QString TokenOf(const QByteArray& authorization)
{
    const int space = authorization.indexOf(' ');
    return QString::fromUtf8(space < 0 ? authorization : authorization.mid(space + 1)).trimmed();
}

void EndRefusedSignIn(const QString& token)
{
    const SharedUserInfo user = RegService::Instance().GetCurrentUser();
    if (SignInGate::Instance().State() == 0 || !user || user->jwt.isEmpty() || user->jwt != token)
        return;
    LogHub::LogCString("Sign-in | The cloud refused the account's token: signed out", false);
    DoLogout(true);
}

// Refused tokens met on other threads, not yet acted on.
std::mutex g_pendingMutex;
QStringList g_pendingTokens;

void EndPendingRefusals()
{
    QStringList tokens;
    {
        std::lock_guard<std::mutex> lock(g_pendingMutex);
        tokens.swap(g_pendingTokens);
    }
    for (const QString& token : tokens)
        EndRefusedSignIn(token);
}

} // namespace

void SettleRefusedSignIn()
{
    EndPendingRefusals();
}

void WatchRefusedSignIn()
{
    cloud::SetRefusedTokenWatcher([](const QByteArray& authorization) {
        const QString token = TokenOf(authorization);
        QCoreApplication* app = QCoreApplication::instance();
        if (token.isEmpty() || !app)
            return;
        // On the GUI thread at once, so the action that met the refusal
        // already sees nobody signed in when its request returns.
        if (QThread::currentThread() == app->thread())
            EndRefusedSignIn(token);
        else {
            {
                std::lock_guard<std::mutex> lock(g_pendingMutex);
                g_pendingTokens << token;
            }
            QMetaObject::invokeMethod(app, [] { EndPendingRefusals(); }, Qt::QueuedConnection);
        }
    });
}

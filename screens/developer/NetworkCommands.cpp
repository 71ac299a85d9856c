#include "screens/developer/NetworkCommands.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Network/Connection.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "screens/developer/DeveloperCommandContext.h"
#include "screens/developer/prompts/DeveloperPrompts.h"

#if VELMORA_HAS_WEBENGINE
#include "screens/share/FacebookApi.h"
#include "screens/share/SocialEndpoints.h"
#include "screens/share/WebCookies.h"
#endif

#include <QCoreApplication>
#include <QList>

#include <functional>
#include <string>

namespace {

const std::string kAllDevices = "alldevices";
constexpr int kDefaultIterations = 100;
// A video of the product's own page, whose information the round reads.
const char kTestVideoId[] = "1643343719060588";

// Uses the connection as every user of the holder does: with its lock taken
// and the use marked, so other users (the network devices' threads) wait.
// Code already inside a use on this thread goes on under that use: the lock
// is not re-entrant.
void WithConnection(const std::function<void(Connection&)>& use)
{
    MultiDeviceConnection& holder = MultiDeviceConnection::Instance();
    const bool nested = holder.IsHeldByThisThread();
    if (!nested) {
        holder.Lock().Lock();
        holder.SetInUse(true);
    }
    if (Connection* connection = holder.GetConnection())
        use(*connection);
    if (!nested) {
        holder.SetInUse(false);
        holder.Lock().Unlock();
    }
}

void NetworkTest(const DeveloperCommandContext& context)
{
    const QString iterations = QCoreApplication::translate("VexaDeveloper", "Iterations");
    const int count = context.Prompts().GetInt(context.Owner(), iterations, iterations, kDefaultIterations);
    for (int i = 0; i < count; ++i) {
        LogHub::Log(QStringLiteral("Network Test %1").arg(i), false);
        WithConnection([](Connection& connection) {
            connection.SendTest1(kAllDevices);
            connection.SendTest2(kAllDevices);
        });
    }
}

// Credentials, fresh cookies, the account list (signing in first) and one
// video's information; the answers are dropped and nothing is shown. The
// secret goes to the client only, never to a log line.
void FacebookTest()
{
#if VELMORA_HAS_WEBENGINE
    FacebookApi client;
    client.setCredentials(SocialCredential("FacebookAppId"), SocialCredential("FacebookAppSecret"));
    ClearWebCookies();
    QList<FacebookAccount> accounts;
    client.GetAccounts(accounts);
    QString info;
    client.GetVideoInfo(QString::fromLatin1(kTestVideoId), info);
#else
    LogHub::LogCString("VexaDeveloper | fbtest: this build has no web engine, so no Facebook client", false);
#endif
}

} // namespace

bool RunNetworkCommand(const QString& word, const DeveloperCommandContext& context)
{
    if (word == QLatin1String("networktest"))
        NetworkTest(context);
    else if (word == QLatin1String("sendtest1"))
        WithConnection([](Connection& connection) { connection.SendTest1(kAllDevices); });
    else if (word == QLatin1String("sendtest2"))
        WithConnection([](Connection& connection) { connection.SendTest2(kAllDevices); });
    else if (word == QLatin1String("fbtest"))
        FacebookTest();
    else
        return false;
    return true;
}

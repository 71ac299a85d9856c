// "fbtest" against the loopback social peer: before any cloud sign-in the
// client has no token, so the round asks nothing of the Graph and shows
// nothing, and the application secret stays out of every log line. The web
// engine needs an X server and, as root, no sandbox: the round runs in a
// child on an Xvfb of its own.
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "screens/developer/VexaDeveloper.h"
#include "tests/screens/developer/support/ScriptedPrompts.h"
#include "tests/screens/share/support/SocialEngineTest.h"

#include <gtest/gtest.h>

namespace {

const char kAppId[] = "207000111222333";
const char kAppSecret[] = "fb-secret-207-do-not-log";

void SetSocialSetting(const char* name, const QString& text)
{
    SettingsStore::Instance()->CreateNode(QString::fromLatin1(name), QStringLiteral("VexaSettings/Social")).SetString(text);
}

} // namespace

TEST(ConsoleFacebookRound, RunsInAWebEngineChild)
{
    if (socialtest::InChild())
        GTEST_SKIP() << "this is the child";
    socialtest::ExpectChildTestsPassed(QStringLiteral("ConsoleFacebookInEngine.*"));
}

TEST(ConsoleFacebookInEngine, WithoutATokenAsksTheGraphNothingAndLogsNoSecret)
{
    if (!socialtest::InChild())
        GTEST_SKIP() << "runs in the web-engine child";
    socialtest::StartCollectingLog();
    velmoratest::SocialPeer peer;
    ASSERT_TRUE(peer.Start());
    peer.Install();
    SetSocialSetting("FacebookAppId", QString::fromLatin1(kAppId));
    SetSocialSetting("FacebookAppSecret", QString::fromLatin1(kAppSecret));
    ASSERT_FALSE(RegService::Instance().GetCurrentUser());

    auto prompts = std::make_shared<developertest::ScriptedPrompts>();
    VexaDeveloper console;
    console.SetPrompts(prompts);
    // Any mix of cases selects the word.
    prompts->texts.push_back(QStringLiteral("FbTest"));
    console.RunCommand();

    EXPECT_EQ(prompts->asked.size(), 1u) << "the round asks the operator nothing";
    EXPECT_TRUE(peer.Api().Requests().empty());
    EXPECT_TRUE(peer.Pages().Requests().empty());
    EXPECT_EQ(socialtest::VisibleWebView(), nullptr);
    socialtest::ExpectNoLineHolds({QString::fromLatin1(kAppSecret)});
}

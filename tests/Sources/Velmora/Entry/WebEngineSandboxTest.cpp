/*
 * Runs PrepareWebEngineSandbox through a table of user and environment combinations, and checks
 * both the line it returns and the variable it leaves set.
 */
#include "Sources/Velmora/Entry/WebEngineSandbox.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

struct SandboxCase
{
    const char* name;
    bool root;
    const char* disableSandbox;  // nullptr: unset
    const char* chromiumFlags;   // nullptr: unset
    bool switched;               // the sandbox is switched off here, with a line
};

// Each case starts from its own environment and leaves none behind.
TEST(WebEngineSandbox, RootGetsTheSwitchUnlessTheEnvironmentAlreadyChose)
{
    const SandboxCase cases[] = {
        {"root, nothing chosen", true, nullptr, nullptr, true},
        {"root, other engine flags", true, nullptr, "--disable-gpu", true},
        {"root, sandbox already off", true, "1", nullptr, false},
        {"root, the engine's own switch given", true, nullptr, "--disable-gpu --no-sandbox", false},
        {"an ordinary user", false, nullptr, nullptr, false},
    };
    for (const SandboxCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The call itself sets a variable: the first case leaves it at 1, and without this the
        // second would look like a sandbox already off.
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (c.disableSandbox)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", c.disableSandbox);
        if (c.chromiumFlags)
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", c.chromiumFlags);
        const QString line = PrepareWebEngineSandbox(c.root);
        // An empty line stands for nothing switched.
        EXPECT_EQ(!line.isEmpty(), c.switched);
        if (c.switched) {
            EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
            EXPECT_TRUE(line.contains(QStringLiteral("root"))) << line.toStdString();
        } else if (!c.disableSandbox) {
            // Left out where the case set the variable itself, since it is then there from the
            // start.
            EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));
        }
    }
    // The environment belongs to the whole test process, and the loop clears it only before a
    // case.
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
}

} // namespace

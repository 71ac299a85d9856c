/*
 * Checks the start-up decisions that can be made without touching the system: which connection
 * message to show, which folders to test for space, which keyboard switcher is running, and how
 * CPU and memory are described. The volume lookup and the process check are passed in as lambdas,
 * so the rules see made-up answers. Two checks, on the CPU name and the total memory, do read the
 * real machine and therefore ask only for a plausible result.
 */
#include "Sources/Utils/VexaInit/StartupRules.h"
#include "Sources/Utils/VexaInit/SystemDescription.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(StartupRules, ConnectionMessageFollowsTheFirstBitInItsOrder)
{
    // Keys without a catalogue come back unchanged.
    EXPECT_EQ(StartupRules::ConnectionFailureText(1), QStringLiteral("#ConnectionProblem"));
    EXPECT_EQ(StartupRules::ConnectionFailureText(4 + 2), QStringLiteral("#AppMightBeBlocked"));
    EXPECT_EQ(StartupRules::ConnectionFailureText(4 + 16), QStringLiteral("#OpenSSLInitError: #TLSInitError"));
    // Shows the order: 2 wins over 16, and 16 wins over 1, so the lowest bit is not simply taken
    // first.
    EXPECT_EQ(StartupRules::ConnectionFailureText(2 + 16 + 1), QStringLiteral("#AppMightBeBlocked"));
    EXPECT_EQ(StartupRules::ConnectionFailureText(16 + 1), QStringLiteral("#OpenSSLInitError: #TLSInitError"));
    EXPECT_TRUE(StartupRules::ConnectionFailureText(0).isEmpty());
    // 12 is 8 + 4. Neither bit has a text, so a failure value other than zero can still give an
    // empty message.
    EXPECT_TRUE(StartupRules::ConnectionFailureText(12).isEmpty());
    // What kept the API from answering, when the check could tell.
    EXPECT_EQ(StartupRules::ConnectionFailureText(4 + 2 + 64), QStringLiteral("#CloudHostNotFound"));
    // 64 and 128 replace the text of bit 2, while 32 in the next line keeps it as a second line,
    // since a refused connection may still mean blocking.
    EXPECT_EQ(StartupRules::ConnectionFailureText(8 + 2 + 128), QStringLiteral("#CloudNoAnswer"));
    EXPECT_EQ(StartupRules::ConnectionFailureText(4 + 2 + 32), QStringLiteral("#CloudNotReached\n#AppMightBeBlocked"));
}

TEST(StartupRules, FreeSpaceIsCheckedOncePerVolumeVxmFirst)
{
    // Both folders map to one volume, so the second is dropped and the first argument stays. With
    // a volume each, both remain in the order given.
    const auto sameVolume = [](const QString&) { return QStringLiteral("/"); };
    EXPECT_EQ(StartupRules::FreeSpaceFolders(QStringLiteral("/v"), QStringLiteral("/c"), sameVolume),
              QStringList{QStringLiteral("/v")});
    const auto ownVolume = [](const QString& folder) { return folder; };
    EXPECT_EQ(StartupRules::FreeSpaceFolders(QStringLiteral("/v"), QStringLiteral("/c"), ownVolume),
              (QStringList{QStringLiteral("/v"), QStringLiteral("/c")}));
    EXPECT_FLOAT_EQ(StartupRules::kRequiredFreeMb, 10240.0f);
}

TEST(StartupRules, KeyboardSwitchersAreAskedInOrderUntilOneRuns)
{
    QStringList asked;
    const QString found = StartupRules::FirstRunningSwitcher([&](const QString& name) {
        // Records every name asked for. The list ends at "ps.exe", which shows that the search
        // stops at the first match.
        asked.append(name);
        return name == QLatin1String("ps.exe");
    });
    EXPECT_EQ(found, QStringLiteral("ps.exe"));
    EXPECT_EQ(asked, (QStringList{QStringLiteral("punto.exe"), QStringLiteral("ps.exe")}));
    EXPECT_TRUE(StartupRules::FirstRunningSwitcher([](const QString&) { return false; }).isEmpty());
}

TEST(SystemDescription, CpuNameIsBrandAndVendorOrVendorAlone)
{
    // The padding after the brand is trimmed before the vendor is added in brackets. With false as
    // the last argument the vendor stands alone.
    EXPECT_EQ(SystemDescription::FormatCpuName(QStringLiteral("GenuineIntel"),
                                               QStringLiteral("Intel(R) Core(TM) i7 CPU   "), true),
              QStringLiteral("Intel(R) Core(TM) i7 CPU (GenuineIntel)"));
    EXPECT_EQ(SystemDescription::FormatCpuName(QStringLiteral("AuthenticAMD"), QString(), false),
              QStringLiteral("AuthenticAMD"));
#if defined(__x86_64__) || defined(__i386__)
    EXPECT_FALSE(SystemDescription::CpuName().isEmpty());
#endif
}

TEST(SystemDescription, RamTextInMegabytes)
{
    // Bytes are divided by 1024 * 1024 and written with six significant digits: 16 GB gives 16384,
    // and 1234567 no longer fits and turns into 1.23457e+06. Zero means the size is unknown.
    EXPECT_EQ(SystemDescription::FormatRamText(16.0 * 1024 * 1024 * 1024), QStringLiteral("16384 MB"));
    EXPECT_EQ(SystemDescription::FormatRamText(1536.5 * 1024 * 1024), QStringLiteral("1536.5 MB"));
    EXPECT_EQ(SystemDescription::FormatRamText(1234567.0 * 1024 * 1024), QStringLiteral("1.23457e+06 MB"));
    EXPECT_EQ(SystemDescription::FormatRamText(0.0), QStringLiteral("Unknown RAM"));
    EXPECT_GT(SystemDescription::TotalPhysicalMemory(), 0.0);
}

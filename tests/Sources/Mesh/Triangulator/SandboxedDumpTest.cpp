// The store's check dumps a failing pair into the documents folder. Run by
// hand, outside ctest, this test program must still keep that dump in a
// sandbox home of its own: here it runs itself again, as a developer would
// from a shell, with HOME at a folder standing for the real home.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ShellCase
{
    const char* name;
    // A sandbox variable left over from an earlier run, naming this HOME.
    bool staleSandboxVariable;
    // HOME is a folder that does not exist (yet).
    bool homeMissing;
};

void PrintTo(const ShellCase& c, std::ostream* out)
{
    *out << c.name;
}

class DumpRunByHand : public ::testing::TestWithParam<ShellCase>
{
};

TEST_P(DumpRunByHand, StaysOutOfTheShellsHome)
{
    const ShellCase& shell = GetParam();
    QTemporaryDir outer;
    ASSERT_TRUE(outer.isValid());
    const QString home = outer.filePath(QStringLiteral("home"));
    if (!shell.homeMissing) {
        ASSERT_TRUE(QDir().mkpath(home));
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR",
                             "VELMORA_TEST_SANDBOX"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("HOME"), home);
    if (shell.staleSandboxVariable)
        environment.insert(QStringLiteral("VELMORA_TEST_SANDBOX"), home);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral("/proc/self/exe"),
                  {QStringLiteral("--gtest_filter=DelaunayStoreTest.CheckDelaunayDumpsTheOffendingPairIntoTempMeshes")});
    ASSERT_TRUE(program.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(program.readAll());
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    EXPECT_FALSE(QDir(home + QStringLiteral("/Documents")).exists()) << "the dump went into the shell's home";
}

INSTANTIATE_TEST_SUITE_P(Shells, DumpRunByHand,
                         ::testing::Values(ShellCase{"PlainShell", false, false},
                                           ShellCase{"PlainShellWithAnUnmadeHome", false, true},
                                           ShellCase{"StaleSandboxVariableAtAGoneFolder", true, true}),
                         [](const ::testing::TestParamInfo<ShellCase>& info) { return info.param.name; });

} // namespace

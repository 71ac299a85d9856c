// A benchmark program ends with a non-zero status once any of its rows
// failed its output check, so the script that runs it sees the failure; a
// row skipped for a missing peer is no failure.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <ostream>
#include <string>

namespace {

// What the program is given, and the status and line it must end with (a
// row's line shows that the row ran).
struct ExitCase
{
    const char* name;
    const char* argument;
    int status;
    const char* says;
};

void PrintTo(const ExitCase& exitCase, std::ostream* out) { *out << exitCase.name; }

class BenchCheckExit : public ::testing::TestWithParam<ExitCase>
{
};

TEST_P(BenchCheckExit, EndsWithTheStatusOfItsChecks)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral(BENCH_CHECK_CHILD), {QString::fromLatin1(GetParam().argument)});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForFinished(120000)) << "the program did not end";
    const std::string output = QString::fromLocal8Bit(child.readAll()).toStdString();
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), GetParam().status) << output;
    EXPECT_NE(output.find(GetParam().says), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BenchCheckExit,
    ::testing::Values(ExitCase{"Passing", "--benchmark_filter=^BM_Passes/", 0, "BM_Passes/iterations:1"},
                      ExitCase{"PeerMissing", "--benchmark_filter=^BM_PeerMissing$", 0, "no peer on this machine"},
                      ExitCase{"FailedCheck", "--benchmark_filter=^BM_FailsItsCheck/", 1,
                               "the result is unlike its reference"},
                      ExitCase{"FailedCheckOnOneThread", "--benchmark_filter=^BM_FailsOnOneThread", 1,
                               "the second thread's result is unlike its reference"},
                      ExitCase{"OneFailedAmongOthers", "--benchmark_filter=.", 1, "BM_Passes/iterations:1"},
                      ExitCase{"UnknownArgument", "--no-such-option", 1, "no-such-option"}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

} // namespace

// The OpenGL benchmarks end cleanly after their results: a program built
// as they are draws on the render system at the smallest size, as each of
// them does, and must then exit with status 0.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <ostream>
#include <string>

namespace {

struct ExitCase
{
    const char* benchmark;
    const char* drewLine;
};

void PrintTo(const ExitCase& exitCase, std::ostream* out) { *out << exitCase.benchmark; }

class GlBenchExit : public ::testing::TestWithParam<ExitCase>
{
};

TEST_P(GlBenchExit, EndsWithStatusZeroAfterDrawing)
{
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    if (system.value(QStringLiteral("DISPLAY")).isEmpty())
        GTEST_SKIP() << "needs an X server (xvfb-run)";
    // The child draws on the X server as the benchmarks do, not on the
    // offscreen platform this suite's own application uses.
    QProcessEnvironment environment = system;
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QStringLiteral(GL_BENCH_EXIT_CHILD),
                {QStringLiteral("--benchmark_filter=^%1/").arg(QString::fromLatin1(GetParam().benchmark))});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForFinished(240000)) << "the program did not end";
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    ASSERT_TRUE(output.contains(QString::fromLatin1(GetParam().drewLine)))
        << "it did not draw:\n" << output.toStdString() << errors.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "it crashed at exit:\n" << errors.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Benchmarks, GlBenchExit,
                         ::testing::Values(ExitCase{"BM_OccluderShot", "drew the occluder on OpenGL"},
                                           ExitCase{"BM_TexturingRun", "textured the scene on OpenGL"}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) {
                             return std::string(info.param.benchmark).substr(3);
                         });

} // namespace

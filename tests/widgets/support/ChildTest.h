#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Runs one test of this same program in a child process with extra
// environment, for what a process fixes at start-up: the screen's pixel
// ratio (QT_SCALE_FACTOR) or the platform (QT_QPA_PLATFORM). The child test
// reads its marker variable and skips when it is absent, so it does nothing
// in the normal run.
namespace velmoratest {

struct ChildResult
{
    bool finished = false;
    int exitCode = -1;
    QString output;
};

// launcher: a program (with its arguments) that runs the child, such as
// xvfb-run; empty to start the child directly.
inline ChildResult RunChildTest(const QString& filter, const QProcessEnvironment& extra,
                                const QStringList& launcher = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(extra);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QStringList command = launcher;
    command << QCoreApplication::applicationFilePath() << QStringLiteral("--gtest_filter=") + filter;
    child.start(command.takeFirst(), command);
    ChildResult result;
    result.finished = child.waitForFinished(90000);
    result.exitCode = child.exitCode();
    result.output = QString::fromLocal8Bit(child.readAll());
    return result;
}

// The child ran exactly one test, which passed without skipping.
inline void ExpectChildPassed(const ChildResult& result)
{
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_TRUE(result.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << result.output.toStdString();
    EXPECT_FALSE(result.output.contains(QStringLiteral("[  SKIPPED ]"))) << result.output.toStdString();
}

// Whether a child can reach a real X server: an Xvfb of its own where
// xvfb-run exists, else the X server of the test command.
inline bool CanReachXServer()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty()
        || !qEnvironmentVariableIsEmpty("DISPLAY");
}

// Runs one test of this program on a real X server (xcb platform, with the
// marker VELMORA_TEST_X_SCREENSHOT set), in an Xvfb of its own where
// xvfb-run exists, so windows of tests running beside it cannot cover it.
inline ChildResult RunChildTestOnXServer(const QString& filter)
{
    QStringList launcher;
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (!xvfbRun.isEmpty())
        launcher << xvfbRun << QStringLiteral("-a") << QStringLiteral("-s") << QStringLiteral("-screen 0 1920x1080x24");
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("VELMORA_TEST_X_SCREENSHOT"), QStringLiteral("1"));
    return RunChildTest(filter, environment, launcher);
}

} // namespace velmoratest

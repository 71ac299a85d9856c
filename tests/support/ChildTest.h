#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <map>

namespace velmoratest {

// This test program started again as another process of the studio, running
// only `test` (a DISABLED_ case of its own) with `variables` added to the
// environment it inherits, sandboxed folders included; its output goes to
// this one's.
inline void StartChildTest(QProcess& child, const QString& test, const std::map<QString, QString>& variables = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& variable : variables)
        environment.insert(variable.first, variable.second);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + test, QStringLiteral("--gtest_also_run_disabled_tests")});
}

// The same, waited for: true when it ended by itself with status 0.
inline bool RunChildTest(const QString& test, const std::map<QString, QString>& variables = {},
                         int timeoutMs = 180000)
{
    QProcess child;
    StartChildTest(child, test, variables);
    return child.waitForFinished(timeoutMs) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

} // namespace velmoratest

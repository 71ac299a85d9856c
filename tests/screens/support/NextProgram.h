#pragma once

// Roads whose saved work must outlive the program: the first run leaves a
// note and starts this test program again for the one case that reads it,
// as a user quits and starts the studio anew.
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

namespace screentest {

// Writes the note to its path, then runs this program with only the case
// (Suite.Case) and the note's path in the environment variable; fails
// unless that case passed there.
inline void RunNextProgram(const QString& notePath, const QJsonObject& note, const char* noteVariable,
                           const QString& testCase)
{
    QFile file(notePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_GT(file.write(QJsonDocument(note).toJson()), 0);
    file.close();
    QProcess next;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(noteVariable), notePath);
    next.setProcessEnvironment(environment);
    next.setProcessChannelMode(QProcess::MergedChannels);
    next.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + testCase});
    ASSERT_TRUE(next.waitForFinished(600000));
    const QString output = QString::fromLocal8Bit(next.readAll());
    EXPECT_EQ(next.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[       OK ] ") + testCase)) << output.toStdString();
}

// In the program RunNextProgram starts: the note; false (and an empty note)
// in any other run.
inline bool ReadNote(const char* noteVariable, QJsonObject& note)
{
    note = QJsonObject();
    QFile file(qEnvironmentVariable(noteVariable));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    note = QJsonDocument::fromJson(file.readAll()).object();
    return true;
}

} // namespace screentest

// Ends a program while the coordinator's calibration search runs and reads
// how it ended: in a sanitizer build any report or leak at exit shows here
// as the child's own status and its error output.
#include "tests/Sources/Calibration/MultiCamera/MultiCameraRig.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The texts of the log's lines ("time: thread: level: text").
QStringList LogTexts(const QString& path)
{
    QFile file(path);
    QStringList texts;
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const int level = line.indexOf(": DEBUG: ") >= 0 ? line.indexOf(": DEBUG: ") : line.indexOf(": ERROR: ");
        if (level >= 0)
            texts << QString::fromUtf8(line.mid(level + 9)).trimmed();
    }
    return texts;
}

TEST(ProgramEndedDuringASearch, ExitsCleanlyAfterTheSearchHasStopped)
{
    velmoratest::TempDir home;
    const QString folder = QString::fromStdString(home.File("received"));
    ASSERT_TRUE(QDir().mkpath(folder));
    multicamrig::FullBodyRig rig;
    ASSERT_TRUE(multicamrig::WriteFullBodyRig(folder, rig));
    const QString log = QString::fromStdString(home.File("log.txt"));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.Path()));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(home.File("data")));
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(SEARCH_EXIT_CHILD_PATH), {folder, log});
    ASSERT_TRUE(child.waitForStarted(30000));
    ASSERT_TRUE(child.waitForFinished(240000)) << "the program did not end";
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("Sanitizer"))) << errors.toStdString();

    // The search had begun, was told to stop, and had returned before its
    // coordinator was gone.
    QStringList order = LogTexts(log);
    order = order.filter(QRegularExpression(QStringLiteral("^(Search |Calibration stopped|Coordinator gone)")));
    EXPECT_EQ(order, (QStringList{QStringLiteral("Search started"), QStringLiteral("Calibration stopped"),
                                  QStringLiteral("Search returned"), QStringLiteral("Coordinator gone")}))
        << LogTexts(log).join(QLatin1Char('\n')).toStdString();
}

} // namespace

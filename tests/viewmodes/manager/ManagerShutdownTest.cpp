#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// A manager never destroyed by hand still goes, with its widgets, while the
// application object exists, whichever way the program ends. Under the
// sanitizer pass the peer is built with AddressSanitizer too.
TEST(ManagerShutdown, ManagerGoesBeforeTheApplicationOnEveryExitPath)
{
    for (const char* path : {"return", "quit", "exit"}) {
        QProcess peer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        peer.setProcessEnvironment(environment);
        peer.start(QStringLiteral(VIEW_MODE_EXIT_PEER), {QString::fromLatin1(path)});
        ASSERT_TRUE(peer.waitForFinished(60000)) << path;
        const QString output = QString::fromLocal8Bit(peer.readAllStandardOutput());
        EXPECT_EQ(peer.exitStatus(), QProcess::NormalExit) << path;
        EXPECT_EQ(peer.exitCode(), 0) << path << "\n" << peer.readAllStandardError().toStdString();
        EXPECT_EQ(output.count(QStringLiteral("bar gone before the application")), 2) << path << "\n"
                                                                                       << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("after"))) << path;
    }
}

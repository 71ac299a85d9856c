#include "screens/arfactory/router/ARFactoryDebugDialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// An archive of edited frames as the zip tool makes it.
QString MakeArchive(const QTemporaryDir& folder, const QStringList& entries)
{
    const QString tree = folder.filePath(QStringLiteral("tree"));
    QDir().mkpath(tree);
    for (const QString& entry : entries) {
        QFile file(tree + QLatin1Char('/') + entry);
        file.open(QIODevice::WriteOnly);
        file.write("\x89PNG");
    }
    const QString archive = folder.filePath(QStringLiteral("edited.zip"));
    QProcess zip;
    zip.setWorkingDirectory(tree);
    zip.start(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), archive} + entries);
    EXPECT_TRUE(zip.waitForFinished(120000));
    EXPECT_EQ(zip.exitCode(), 0);
    return archive;
}

TEST(ARFactoryDebugDialog, ChecksEditedFramesOffTheGuiThread)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString archive = MakeArchive(folder, {QStringLiteral("Turntable_000.png"), QStringLiteral("turntable_001.png"),
                                                 QStringLiteral("turntable_002.png"), QStringLiteral("cover.png")});
    ARFactoryDebugDialog dialog;
    EXPECT_FALSE(dialog.CheckButton()->isEnabled()) << "nothing to check against without a session";

    struct Row
    {
        std::size_t frames;
        QString shown;
    };
    const Row rows[] = {
        {3, QStringLiteral("usable: 3 frames; not used:\ncover.png")},
        {4, QStringLiteral("missing frame: turntable_003.png")},
    };
    for (const Row& row : rows) {
        QSignalSpy finished(&dialog, &ARFactoryDebugDialog::CheckFinished);
        ASSERT_TRUE(dialog.CheckEditedFrames(archive, row.frames, QStringLiteral("Turntable")));
        ASSERT_TRUE(finished.count() == 1 || finished.wait(120000));
        EXPECT_EQ(dialog.CheckText(), row.shown);
    }

    QSignalSpy finished(&dialog, &ARFactoryDebugDialog::CheckFinished);
    ASSERT_TRUE(dialog.CheckEditedFrames(folder.filePath(QStringLiteral("gone.zip")), 3, QString()));
    ASSERT_TRUE(finished.count() == 1 || finished.wait(120000));
    EXPECT_EQ(dialog.CheckText(), QStringLiteral("the archive cannot be opened"));
    EXPECT_FALSE(dialog.CheckEditedFrames(archive, 0, QString()));
}

TEST(ARFactoryDebugDialog, ClosingWhileACheckRunsWaitsForIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString archive = MakeArchive(folder, {QStringLiteral("a_0.png")});
    for (int round = 0; round < 20; ++round) {
        auto dialog = std::make_unique<ARFactoryDebugDialog>();
        ASSERT_TRUE(dialog->CheckEditedFrames(archive, 1, QStringLiteral("a")));
        dialog.reset();
    }
    QCoreApplication::processEvents();
}

} // namespace

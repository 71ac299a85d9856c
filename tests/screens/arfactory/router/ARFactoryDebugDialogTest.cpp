/*
 * Drives the dialog's background jobs from start to finish: the check of a zip of edited frames,
 * the export of a session's frames and their import as masks. A job starts with a call that
 * returns whether it was taken on, and its result comes later through a finished signal and the
 * check text. The tests that read a result therefore place a signal spy before the call and wait
 * on it afterwards. The export test also relies on the process-wide image engine, which it fills
 * before the session is created and resets at the end.
 */
#include "screens/arfactory/router/ARFactoryDebugDialog.h"

#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "Sources/Utils/vstreams/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <opencv2/core.hpp>

namespace {

// An archive of edited frames as the zip tool makes it.
QString MakeArchive(const QTemporaryDir& folder, const QStringList& entries)
{
    const QString tree = folder.filePath(QStringLiteral("tree"));
    QDir().mkpath(tree);
    for (const QString& entry : entries) {
        QFile file(tree + QLatin1Char('/') + entry);
        file.open(QIODevice::WriteOnly);
        // Four bytes are enough here: the check still counts such a file as a usable frame, so
        // these tests depend on the entry names and not on decodable pictures.
        file.write("\x89PNG");
    }
    const QString archive = folder.filePath(QStringLiteral("edited.zip"));
    QProcess zip;
    // Running inside the tree lets the entries be passed as bare names, so the archive stores them
    // without a folder in front.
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
    // The capital in the first name is deliberate input: all three numbered files must count for
    // the base name "Turntable", while cover.png carries no frame number and must be listed as not
    // used.
    const QString archive = MakeArchive(folder, {QStringLiteral("Turntable_000.png"), QStringLiteral("turntable_001.png"),
                                                 QStringLiteral("turntable_002.png"), QStringLiteral("cover.png")});
    ARFactoryDebugDialog dialog;
    EXPECT_FALSE(dialog.CheckButton()->isEnabled()) << "nothing to check against without a session";

    struct Row
    {
        std::size_t frames;
        QString shown;
    };
    // The same archive gives both answers. With 3 frames the numbers 000 to 002 are all present,
    // so only cover.png is left over; with 4 frames number 003 is wanted and its absence is what
    // gets shown.
    const Row rows[] = {
        {3, QStringLiteral("usable: 3 frames; not used:\ncover.png")},
        {4, QStringLiteral("missing frame: turntable_003.png")},
    };
    for (const Row& row : rows) {
        QSignalSpy finished(&dialog, &ARFactoryDebugDialog::CheckFinished);
        ASSERT_TRUE(dialog.CheckEditedFrames(archive, row.frames, QStringLiteral("Turntable")));
        // The signal may already have arrived when this line runs, and wait() reacts only to a new
        // one, so the count has to be looked at first.
        ASSERT_TRUE(finished.count() == 1 || finished.wait(120000));
        EXPECT_EQ(dialog.CheckText(), row.shown);
    }

    QSignalSpy finished(&dialog, &ARFactoryDebugDialog::CheckFinished);
    // A missing archive does not stop the check from starting. The failure is found by the running
    // job and comes back as text, unlike the frame count of 0 below, which is refused at the call.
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
    // Repeating the start and immediate destruction gives the running check many chances to be
    // caught at a different point of its work.
    for (int round = 0; round < 20; ++round) {
        auto dialog = std::make_unique<ARFactoryDebugDialog>();
        ASSERT_TRUE(dialog->CheckEditedFrames(archive, 1, QStringLiteral("a")));
        dialog.reset();
    }
    // Events still queued by the destroyed dialogs are delivered here, so a late one that reached
    // a dead dialog would show up inside this test.
    QCoreApplication::processEvents();
}

} // namespace

namespace {

// The session's frames out through the hologram interactor and back in as
// its masks, as the dialog's export and import buttons run them.
TEST(ARFactoryDebugDialog, ExportedFramesComeBackAsTheSessionsMasks)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto engine = VexaImgProc::GetImgProcLib();
    ASSERT_TRUE(engine->Reset());
    // The first channel holds the frame index, so the three 32 by 24 frames differ from each
    // other.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(engine->Caches().AddFrame(cv::Mat(24, 32, CV_8UC3, cv::Scalar(i, 100, 200))));
    auto session = std::make_shared<orbsession::Photo3DSessionHandler>(
        vstreams::MakeTempFolder(folder.filePath(QStringLiteral("temp")).toStdString()));
    session->CreateSession();
    session->SetSessionPath(folder.filePath(QStringLiteral("mug.vxm")));
    // Starting from a saved session is what gives the later check its meaning: the import has to
    // turn this flag back to false.
    session->SetSessionSaved(true);

    ARFactoryDebugDialog dialog;
    dialog.SetSession(session);
    const QString archive = folder.filePath(QStringLiteral("mug.zip"));
    QSignalSpy exported(&dialog, &ARFactoryDebugDialog::ExportFinished);
    ASSERT_TRUE(dialog.ExportFrames(archive));
    ASSERT_TRUE(exported.count() == 1 || exported.wait(120000));
    EXPECT_TRUE(exported.at(0).at(0).toBool());
    EXPECT_TRUE(QFile::exists(archive));

    // Unedited frames keep every pixel: the whole frame becomes the mask.
    QSignalSpy imported(&dialog, &ARFactoryDebugDialog::ImportFinished);
    ASSERT_TRUE(dialog.ImportEditedFrames(archive));
    ASSERT_TRUE(imported.count() == 1 || imported.wait(120000));
    EXPECT_TRUE(imported.at(0).at(0).toBool()) << dialog.CheckText().toStdString();
    EXPECT_TRUE(session->HasUserMasks());
    EXPECT_TRUE(session->IsARMasked());
    EXPECT_FALSE(session->IsSessionSaved());

    // A fresh spy starts at zero, so its first entry belongs to the failed import and not to the
    // successful one before it.
    QSignalSpy refused(&dialog, &ARFactoryDebugDialog::ImportFinished);
    ASSERT_TRUE(dialog.ImportEditedFrames(folder.filePath(QStringLiteral("gone.zip"))));
    ASSERT_TRUE(refused.count() == 1 || refused.wait(120000));
    EXPECT_FALSE(refused.at(0).at(0).toBool());
    EXPECT_EQ(dialog.CheckText(), QStringLiteral("the archive cannot be opened"));
    // The dialog lets go of the session before the engine's frames are cleared.
    dialog.SetSession(nullptr);
    engine->Reset();
}

} // namespace

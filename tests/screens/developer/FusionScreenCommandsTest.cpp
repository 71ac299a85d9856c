// The fusion, screen and session words on the real engines and files: the
// eye/head mode, the file fusion's listener, the message box, the
// scanned-mesh session file and the eye/head export's files.
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/TexturedMeshExport/TexturedMeshJsonBin.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "screens/developer/FusionScreenCommands.h"
#include "tests/screens/developer/support/ConsoleFixture.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "viewmodes/eyehead/OrbEyeHeadMode.h"

#include <QDir>
#include <QImage>

using namespace developertest;

namespace {

// Runs the fusion, screen and session words and judges them by the objects the console holds, its
// log lines and the files left behind. The built-in defaults are loaded once, before the first
// test of the suite. Tests that replace a mode or fusion keep a shared pointer to the old one, so
// they can still ask it who listens after the console has let go. DeveloperFiles gathers the
// developer folder and its Test subfolder, which lets "writes nothing" be checked over both places
// the words write to.
class FusionScreenCommands : public ConsoleTest
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
    static QStringList DeveloperFiles()
    {
        QStringList names;
        QDir folder(vdeveloper::DeveloperFolder());
        for (const QString& name : folder.entryList(QDir::Files))
            names << name;
        // Looks one level down, into Test only. The prefix keeps equal names apart: "a.bin" and
        // "Test/a.bin" are two entries.
        for (const QString& name : QDir(Dev(QStringLiteral("Test"))).entryList(QDir::Files))
            names << QStringLiteral("Test/") + name;
        return names;
    }
};

} // namespace

TEST_F(FusionScreenCommands, EyeWordsBeforeEyeInitDoNothing)
{
    // No "eyeinit" has run, so the console has no mode, and each word must cope with that without
    // making one.
    for (const char* word : {"eyesense", "eyetoggle", "eyefuse", "eyeexport"})
        Type(QString::fromLatin1(word));
    EXPECT_FALSE(console->GetEyeHeadMode());
    EXPECT_TRUE(Lines().isEmpty()) << Lines().join('\n').toStdString();
    EXPECT_TRUE(DeveloperFiles().isEmpty());
}

TEST_F(FusionScreenCommands, EyeInitMakesANewModeAndReplacesTheOneBefore)
{
    // No R200 is selected here: the mode is made but not ready.
    Type(QStringLiteral("eyeinit"));
    // Holding this pointer keeps the first mode alive after the console replaces it, which the
    // later checks on it depend on.
    const std::shared_ptr<OrbEyeHeadMode> first = console->GetEyeHeadMode();
    ASSERT_TRUE(first);
    EXPECT_TRUE(Lines().contains(QStringLiteral("Eye Head Inited: 0"))) << Lines().join('\n').toStdString();

    // The mode's completion reaches the console's log.
    emit first->OnReconstructionComplete(true);
    // Counted right after the emit with no event processing in between, so the line has to be
    // logged during the emit itself.
    EXPECT_EQ(ConsoleLines::Instance().Count(QStringLiteral("Reconstruction Complete!")), 1);

    // Without a fusion the export has no record and writes nothing.
    Type(QStringLiteral("eyeexport"));
    EXPECT_TRUE(DeveloperFiles().isEmpty());

    // A second "eyeinit" releases the first mode; only the new one is heard.
    Type(QStringLiteral("eyeinit"));
    ASSERT_TRUE(console->GetEyeHeadMode());
    // The addresses can be compared safely because the first mode still exists; had it been freed,
    // the new one could have been given the same address.
    EXPECT_NE(console->GetEyeHeadMode().get(), first.get());
    EXPECT_EQ(first.use_count(), 1) << "only the test still holds the first mode";
    emit first->OnReconstructionComplete(true);
    // The count stays at 1 because the console no longer listens to the first mode.
    EXPECT_EQ(ConsoleLines::Instance().Count(QStringLiteral("Reconstruction Complete!")), 1);
    emit console->GetEyeHeadMode()->OnReconstructionComplete(false);
    // The new mode reports false here and the line still appears: it marks the end of a
    // reconstruction, whether or not it succeeded.
    EXPECT_EQ(ConsoleLines::Instance().Count(QStringLiteral("Reconstruction Complete!")), 2);
}

TEST_F(FusionScreenCommands, EyeExportWritesEveryFileTheRecordNamesInsideTheDeveloperFolder)
{
    TexturedMeshJsonBin record;
    record.binName = QStringLiteral("Test.bin.gz");
    // 14 bytes, the first number in the "Buffer Created" line. binSize is set to a quite different
    // 4096, so the two cannot be mixed up in the log unnoticed.
    record.binData = QByteArray("geometry bytes");
    record.binSize = 4096;
    record.jsonName = QStringLiteral("Test.json");
    record.jsonData = QByteArray("{\"file\": \"Test.bin.gz\"}");
    // Names and data are paired by position. The third name climbs out of the developer folder, so
    // its bytes "never" must not be written.
    record.textureNames = {QStringLiteral("Test_tex_0.jpg"), QStringLiteral("Test_tex_1.jpg"),
                           QStringLiteral("../outside_tex.jpg")};
    record.textureData = {QByteArray("first"), QByteArray("second"), QByteArray("never")};
    // Called directly with a record made by hand, because "eyeexport" has no record to write until
    // a fusion has run.
    WriteEyeHeadExport(record);

    EXPECT_TRUE(Lines().contains(QStringLiteral("Buffer Created 14 Test.bin.gz 4096 Test_tex_0.jpg")));
    EXPECT_EQ(Read(Dev(QStringLiteral("Test.bin.gz"))), record.binData);
    EXPECT_EQ(Read(Dev(QStringLiteral("Test.json"))), record.jsonData);
    EXPECT_EQ(Read(Dev(QStringLiteral("Test_tex_0.jpg"))), QByteArray("first"));
    EXPECT_EQ(Read(Dev(QStringLiteral("Test_tex_1.jpg"))), QByteArray("second"));
    EXPECT_EQ(ConsoleLines::Instance().Count(QStringLiteral("Geometry Writed")), 1);
    EXPECT_EQ(ConsoleLines::Instance().Count(QStringLiteral("Json Writed")), 1);
    // Two for three names: the refused one logs no success and does not hold back the two before
    // it.
    EXPECT_EQ(ConsoleLines::Instance().Count(QStringLiteral("Texture Writed")), 2);
    EXPECT_FALSE(QFileInfo::exists(vdeveloper::DeveloperFolder() + QStringLiteral("/../outside_tex.jpg")));

    // No texture: the line names none.
    ConsoleLines::Instance().Clear();
    TexturedMeshJsonBin bare;
    bare.binName = QStringLiteral("Bare.bin");
    bare.jsonName = QStringLiteral("Bare.json");
    WriteEyeHeadExport(bare);
    // contains() on a string list matches whole entries, so the trailing space, where a texture
    // name would stand, is part of what is checked.
    EXPECT_TRUE(Lines().contains(QStringLiteral("Buffer Created 0 Bare.bin 0 "))) << Lines().join('\n').toStdString();
    EXPECT_EQ(ConsoleLines::Instance().Count(QStringLiteral("Texture Writed")), 0);
}

TEST_F(FusionScreenCommands, RunInfiniteFusionTwiceKeepsOneFreshFusionWithOneListener)
{
    Type(QStringLiteral("stopinfinitefusion")); // none yet: nothing
    EXPECT_FALSE(Lines().contains(QStringLiteral("Stop Infinite Fusion")));

    // The three recordings are not in the developer folder: each open fails,
    // and the run is not started.
    Type(QStringLiteral("runinfinitefusion"));
    // Kept so that the old fusion's listener list can still be read after the second run replaces
    // it.
    const std::shared_ptr<OrbFusion> first = console->GetFileFusion();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Listeners().size(), 1u);
    EXPECT_TRUE(Lines().contains(QStringLiteral("Run Infinite Fusion")));

    Type(QStringLiteral("runinfinitefusion"));
    const std::shared_ptr<OrbFusion> second = console->GetFileFusion();
    ASSERT_TRUE(second);
    EXPECT_NE(second.get(), first.get());
    // A listener left on the old fusion would keep passing its reports to the console next to
    // those of the new one.
    EXPECT_TRUE(first->Listeners().empty()) << "the listener left the old fusion";
    ASSERT_EQ(second->Listeners().size(), 1u);
    EXPECT_TRUE(console->HasFusionListener());

    Type(QStringLiteral("stopinfinitefusion"));
    EXPECT_TRUE(Lines().contains(QStringLiteral("Stop Infinite Fusion")));
    // Only the run ends; the same object stays available to the console.
    EXPECT_EQ(console->GetFileFusion(), second) << "stopping keeps the fusion";
}

TEST_F(FusionScreenCommands, TestShowsTheBoxTest)
{
    // Put in place before the word is typed, since the box is raised while the command runs, and
    // held to the end so its texts can be read.
    auto boxes = screentest::ScriptedBoxes::Install();
    Type(QStringLiteral("test"));
    EXPECT_EQ(boxes->Texts(), std::vector<QString>{QStringLiteral("Test")});
}

TEST_F(FusionScreenCommands, ShotsWithoutAScanResultSayTheyAreForScannedModelsOnly)
{
    for (const char* word : {"importshots", "exportshots"})
        Type(QString::fromLatin1(word));
    // filter() picks the lines containing the text, so other log lines do not disturb the count:
    // one refusal for each of the two words.
    EXPECT_EQ(Lines().filter(QStringLiteral("This option is allowed only for scanned models")).size(), 2)
        << Lines().join('\n').toStdString();
    // The two prompts are those that took the words themselves.
    EXPECT_TRUE(prompts->asked.size() == 2u) << "no folder was asked for";
}

TEST_F(FusionScreenCommands, ReturnToMainModeFromAnOwnerThatIsNoMainWindowDoesNothing)
{
    Type(QStringLiteral("returntomainmode"));
    EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(FusionScreenCommands, Ts1ThenTs2GiveBackThePreviewInRgba)
{
    // Two different odd sides make a swapped width and height, or a wrong row length, show in the
    // result.
    QImage image(37, 21, QImage::Format_RGB32);
    // Each channel follows its own formula, so swapped channels change the picture. The values
    // stay within a byte: red reaches 36 * 6 = 216 and green 20 * 11 = 220, while blue is reduced
    // modulo 256.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 6, y * 11, (x * y) % 256));
    const QString source = Dev(QStringLiteral("preview.png"));
    ASSERT_TRUE(image.save(source));
    const QString session = Dev(QStringLiteral("round.vxs"));

    // The order matters: "ts1" first asks which picture to open, then where to save the session.
    prompts->paths = {source, session};
    Type(QStringLiteral("ts1"));
    ASSERT_TRUE(QFileInfo::exists(session));
    // One prompt for the word, then the open and the save chooser; the indexes below rely on this
    // order.
    ASSERT_EQ(prompts->asked.size(), 3u);
    EXPECT_EQ(prompts->asked[1].kind, QStringLiteral("open"));
    EXPECT_EQ(prompts->asked[1].label, QStringLiteral("All files (*.*)"));
    EXPECT_EQ(prompts->asked[2].kind, QStringLiteral("save"));

    prompts->paths = {session};
    Type(QStringLiteral("ts2"));
    const QImage back(Dev(QStringLiteral("Test/testOutputImage.bmp")));
    ASSERT_FALSE(back.isNull());
    // QImage's comparison also takes the format into account, so both sides are converted first.
    // RGB32 has no alpha of its own and converts to fully opaque.
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGBA8888), image.convertToFormat(QImage::Format_RGBA8888));
}

TEST_F(FusionScreenCommands, Ts2OnAFileThatIsNoSessionAndCancelledChoosersWriteNoImage)
{
    const QString notSession = Dev(QStringLiteral("plain.txt"));
    ASSERT_TRUE(Write(notSession, QByteArray("not a session file at all")));
    // One path for three words: the first "ts2" uses it up, and the later choosers find nothing
    // queued and count as cancelled.
    prompts->paths = {notSession};
    Type(QStringLiteral("ts2"));
    Type(QStringLiteral("ts2")); // chooser cancelled
    Type(QStringLiteral("ts1")); // chooser cancelled
    EXPECT_FALSE(QFileInfo::exists(Dev(QStringLiteral("Test/testOutputImage.bmp"))));
    // The exact list also rules out a session file from the cancelled "ts1", not just the output
    // image.
    EXPECT_EQ(QDir(vdeveloper::DeveloperFolder()).entryList(QDir::Files), QStringList{QStringLiteral("plain.txt")});
}

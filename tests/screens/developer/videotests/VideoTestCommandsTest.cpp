// "sliceallframes" writes one numbered JPEG per frame of the chosen video,
// at the video's size, into the chosen folder.
#include "screens/developer/videotests/VideoTestCommands.h"
#include "tests/screens/developer/support/ScriptedPrompts.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using developertest::ScriptedPrompts;

TEST(VideoTestCommands, SliceAllFramesWritesEveryFrameNumbered)
{
    velmoratest::TempDir dir;
    const std::string video = dir.File("five.mp4");
    // The test source gives 80x60 pictures and stops after 5 frames, hence the expected names
    // 00000 to 00004 and the size checked on the last one.
    velmora_test::RunCommand("ffmpeg -v error -y -f lavfi -i testsrc=size=80x60:rate=10 -frames:v 5 -c:v mpeg4 '"
                             + video + "'");
    const QString folder = QString::fromStdString(dir.File("frames"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ScriptedPrompts prompts;
    // The video is asked for first and the folder second; both answers come from the same queue,
    // so swapping them would break the command.
    prompts.paths = {QString::fromStdString(video), folder};
    ASSERT_TRUE(RunVideoTestCommand(QStringLiteral("sliceallframes"), prompts, nullptr));
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{"00000.jpg", "00001.jpg", "00002.jpg", "00003.jpg", "00004.jpg"}));
    EXPECT_EQ(QImage(folder + QStringLiteral("/00004.jpg")).size(), QSize(80, 60));
}

TEST(VideoTestCommands, CancelledChoosersEndTheCommands)
{
    ScriptedPrompts prompts;
    // No path is queued, so the chooser returns an empty one. The command still returns true: the
    // name was recognised, even though the user backed out.
    EXPECT_TRUE(RunVideoTestCommand(QStringLiteral("sliceallframes"), prompts, nullptr));
    EXPECT_TRUE(RunVideoTestCommand(QStringLiteral("testfastdecoder"), prompts, nullptr));
    EXPECT_TRUE(MakeGenerateClipCommand()(QStringLiteral("generateclip"), prompts, nullptr));
    ASSERT_EQ(prompts.asked.size(), 3u) << "one chooser each";
    // False is the answer for a name that is not one of these commands.
    EXPECT_FALSE(RunVideoTestCommand(QStringLiteral("play"), prompts, nullptr));
}

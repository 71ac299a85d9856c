// "sliceallframes" writes one numbered JPEG per frame of the video named
// on its command line, at the video's size.
#include "screens/developer/VexaDeveloper.h"
#include "screens/developer/videotests/VideoTestCommands.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

TEST(VideoTestCommands, SliceAllFramesWritesEveryFrameNumbered)
{
    velmoratest::TempDir dir;
    const std::string video = dir.File("five.mp4");
    velmora_test::RunCommand("ffmpeg -v error -y -f lavfi -i testsrc=size=80x60:rate=10 -frames:v 5 -c:v mpeg4 '"
                             + video + "'");
    const QString folder = QString::fromStdString(dir.File("frames"));
    ASSERT_TRUE(QDir().mkpath(folder));
    VexaDeveloper console;
    RegisterVideoTestCommands(console, nullptr);
    ASSERT_TRUE(console.Execute(QStringLiteral("sliceallframes %1 %2").arg(QString::fromStdString(video), folder)));
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{"00000.jpg", "00001.jpg", "00002.jpg", "00003.jpg", "00004.jpg"}));
    EXPECT_EQ(QImage(folder + QStringLiteral("/00004.jpg")).size(), QSize(80, 60));
}

TEST(VideoTestCommands, GenerateClipIsKnownAndRefusesMissingArguments)
{
    VexaDeveloper console;
    RegisterVideoTestCommands(console, nullptr);
    EXPECT_TRUE(console.Execute(QStringLiteral("generateclip")));
    EXPECT_TRUE(console.Execute(QStringLiteral("generateclip /nonexistent/video.mp4 /nonexistent/clip.mp4 1")));
}

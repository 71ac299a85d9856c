// The frame decoder on a clip ffmpeg makes: frame numbers while reading
// forward, the end of the clip, seeking back and a missing file.
#include "tests/support/ShellCommand.h"
#include "tests/support/TempDir.h"
#include "video/processing/clips/FastVideoDecoder.h"

#include <gtest/gtest.h>

namespace {

TEST(FastVideoDecoder, ReadsForwardKeepsTheLastFrameAndSeeksBack)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("six.mp4");
    // Six frames, numbered 0 to 5 below; the quotes keep a path with spaces in one piece.
    velmora_test::RunCommand("ffmpeg -v error -y -f lavfi -i testsrc=size=96x64:rate=10 -frames:v 6 -c:v mpeg4 '"
                             + path + "'");
    vvideo::FastVideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(QString::fromStdString(path)));
    // Open already decodes the first frame, so number and picture are valid before any ReadNext.
    EXPECT_EQ(decoder.currentFrame, 0);
    EXPECT_EQ(decoder.frameCount, 6);
    EXPECT_EQ(decoder.GetImage().size(), QSize(96, 64));
    EXPECT_EQ(decoder.GetImage().format(), QImage::Format_RGBA8888);
    const QImage first = decoder.GetImage();
    for (int expected : {1, 2, 3}) {
        ASSERT_TRUE(decoder.ReadNext());
        EXPECT_EQ(decoder.currentFrame, expected);
    }
    // Goes on from frame 3 and stops at the first refused read, which must leave number and
    // picture at frame 5.
    while (decoder.ReadNext()) {
    }
    EXPECT_EQ(decoder.currentFrame, 5);
    const QImage last = decoder.GetImage();
    EXPECT_FALSE(decoder.ReadNext());
    EXPECT_EQ(decoder.currentFrame, 5);
    EXPECT_EQ(decoder.GetImage(), last);

    // Seeking has to work after the end was reached, and must bring back the same pixels as the
    // first read.
    ASSERT_TRUE(decoder.SeekMsec(0));
    EXPECT_EQ(decoder.currentFrame, 0);
    EXPECT_EQ(decoder.GetImage(), first);
    ASSERT_TRUE(decoder.SeekFrame(4));
    EXPECT_EQ(decoder.currentFrame, 4);
}

TEST(FastVideoDecoder, MissingFileFailsAndStaysClosed)
{
    velmoratest::TempDir dir;
    vvideo::FastVideoDecoder decoder;
    // After a failed Open the decoder must refuse reads and seeks alike, with -1 and a null image
    // marking that it holds no frame.
    EXPECT_FALSE(decoder.Open(QString::fromStdString(dir.File("missing.mp4"))));
    EXPECT_FALSE(decoder.ReadNext());
    EXPECT_FALSE(decoder.SeekFrame(0));
    EXPECT_EQ(decoder.currentFrame, -1);
    EXPECT_TRUE(decoder.GetImage().isNull());
}

} // namespace

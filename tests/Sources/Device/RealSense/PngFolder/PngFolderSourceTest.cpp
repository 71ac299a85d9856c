/*
 * Builds a small recording folder of PNG pictures and a text index in a temporary directory, then
 * checks that PngFolderSource reads it back and refuses damaged variants. The fixture writes a
 * valid folder before each test; the refusal test overwrites frames.txt there and reuses the
 * pictures. Faults in the index must surface in Open, faults in the pictures only in ReadFrame,
 * and a fragment of the expected reason is looked for in the error text.
 */
#include "Sources/Device/RealSense/PngFolder/PngFolderSource.h"

#include "tests/support/TempDir.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using simscene::PngFolderSource;
using simscene::PngFrame;

void WriteText(const std::string& path, const std::string& text)
{
    // Binary mode keeps the \r\n endings and the raw PNG signature bytes as given. The temporary
    // stream closes at the end of the statement, so the file is complete before anything opens it.
    std::ofstream(path, std::ios::binary) << text;
}

// A folder written by OpenCV: two frames of 16-bit depth, one with an RGB
// colour picture and a pose, one without colour.
class PngFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_dir.File("depth"));
        cv::Mat depth(3, 4, CV_16UC1);
        // Each value encodes its own position, so swapped rows and columns would show: row 2,
        // column 3 holds 1000 + 200 + 3 = 1203.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                depth.at<uint16_t>(r, c) = uint16_t(1000 + 100 * r + c);
        ASSERT_TRUE(cv::imwrite(m_dir.File("depth/0.png"), depth));
        ASSERT_TRUE(cv::imwrite(m_dir.File("depth/1.png"), depth * 2));
        // The colour picture is 5 x 2 while depth is 4 x 3, so a mix-up of the two sizes cannot
        // pass unnoticed.
        cv::Mat color(2, 5, CV_8UC3, cv::Scalar(10, 20, 30)); // B, G, R
        ASSERT_TRUE(cv::imwrite(m_dir.File("c0.png"), color));
        // The index mixes a comment, a blank line and both line endings on purpose. A "-" stands
        // for no colour, and the pose is a position followed by a quaternion with w first.
        WriteText(m_dir.File("frames.txt"), "# stamp depth colour pose\r\n"
                                            "0 depth/0.png c0.png 0.1 0.2 0.3 0.7071068 0 0.7071068 0\r\n"
                                            "\n"
                                            "333333 depth/1.png -\n");
    }

    velmoratest::TempDir m_dir;
};

TEST_F(PngFolderTest, ReadsFramesWithStampsPicturesAndPoses)
{
    PngFolderSource source;
    std::string error;
    ASSERT_TRUE(source.Open(m_dir.Path(), error)) << error;
    ASSERT_EQ(source.FrameCount(), 2u);

    PngFrame frame;
    ASSERT_TRUE(source.ReadFrame(0, frame, error)) << error;
    EXPECT_EQ(frame.timeStamp, 0);
    EXPECT_EQ(frame.depthWidth, 4);
    EXPECT_EQ(frame.depthHeight, 3);
    EXPECT_EQ(frame.depth[2 * 4 + 3], 1203);
    EXPECT_EQ(frame.colorWidth, 5);
    EXPECT_EQ(frame.colorHeight, 2);
    EXPECT_EQ(frame.bgra[0], 10);
    EXPECT_EQ(frame.bgra[2], 30);
    EXPECT_EQ(frame.bgra[3], 255);
    ASSERT_TRUE(frame.hasPose);
    EXPECT_NEAR(frame.pose.position.z(), 0.3, 1e-12);
    EXPECT_NEAR(frame.pose.rotation(0, 2), 1.0, 1e-6); // 90 degrees about y

    // The same frame object is read into again, so the colour and pose left from frame 0 have to
    // be cleared.
    ASSERT_TRUE(source.ReadFrame(1, frame, error)) << error;
    EXPECT_EQ(frame.timeStamp, 333333);
    EXPECT_EQ(frame.depth[0], 2000);
    EXPECT_TRUE(frame.bgra.empty());
    EXPECT_FALSE(frame.hasPose);
    EXPECT_FALSE(source.ReadFrame(2, frame, error));
}

TEST_F(PngFolderTest, RefusesBadIndexesAndPictures)
{
    const struct
    {
        const char* index;
        const char* reason;
    } cases[] = {
        {"", "lists no frame"},
        {"0 depth/0.png\n", "line 1"},
        {"x depth/0.png -\n", "time stamp"},
        {"-5 depth/0.png -\n", "time stamp"},
        {"99999999999999999999999 depth/0.png -\n", "time stamp"},
        {"5 depth/0.png -\n5 depth/1.png -\n", "line 2: the time stamps do not rise"},
        {"0 ../escape.png -\n", "leaves the folder"},
        {"0 /etc/passwd -\n", "leaves the folder"},
        {"0 depth/0.png ../c0.png\n", "leaves the folder"},
        {"0 depth/0.png - 1 2 3 0 0 0 0\n", "zero quaternion"},
        {"0 depth/0.png - 1 2 nan 1 0 0 0\n", "pose number"},
    };
    // Each case truncates and rewrites the index and uses a new source, so nothing carries over
    // from the case before.
    for (const auto& c : cases) {
        WriteText(m_dir.File("frames.txt"), c.index);
        PngFolderSource source;
        std::string error;
        EXPECT_FALSE(source.Open(m_dir.Path(), error)) << c.index;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.index << " -> " << error;
    }

    // The index is fine, the pictures are not.
    WriteText(m_dir.File("frames.txt"), "0 c0.png -\n1 missing.png -\n2 depth/0.png depth/1.png\n3 depth/0.png bad.png\n");
    // The eight signature bytes are those of a real PNG but the rest is not, so a check of the
    // signature alone would let this file through.
    WriteText(m_dir.File("bad.png"), "\x89PNG\r\n\x1a\nnot really");
    PngFolderSource source;
    std::string error;
    // Open succeeds although missing.png does not exist: pictures are first looked at when their
    // frame is read.
    ASSERT_TRUE(source.Open(m_dir.Path(), error)) << error;
    PngFrame frame;
    // c0.png holds 8-bit colour but stands in the depth column; frame 2 below has the opposite
    // mix-up, 16-bit depth in the colour column.
    EXPECT_FALSE(source.ReadFrame(0, frame, error));
    EXPECT_NE(error.find("16-bit"), std::string::npos) << error;
    EXPECT_FALSE(source.ReadFrame(1, frame, error));
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
    EXPECT_FALSE(source.ReadFrame(2, frame, error));
    EXPECT_NE(error.find("8-bit"), std::string::npos) << error;
    EXPECT_FALSE(source.ReadFrame(3, frame, error));
    EXPECT_NE(error.find("bad.png"), std::string::npos) << error;

    EXPECT_FALSE(PngFolderSource().Open(m_dir.File("nowhere"), error));
}

} // namespace

// The temporal median of the current frame read from a sized-record file.
#include "FiltersTestSupport.h"

#include "Sources/Utils/FileStream/RecVideoStream.h"
#include "tests/Sources/Device/DeviceTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace filtertest;

namespace {

// Frame k of device d holds the samples {10 k + d, values[k]}.
const std::vector<std::uint16_t> kValues = {50, 10, 40, 20, 30, 90};

class StreamMedian : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(m_dir.Path()));
        // Written step by step as a recording does: one device block per
        // device and frame, each listed in the companion index.
        RecVideo written = DepthVideo({{}, {}}, 2, 1);
        written.SetFilePath("median.3dvideo");
        RecVideoStream writer;
        ASSERT_TRUE(writer.OpenWrite("median.3dvideo", written));
        ASSERT_TRUE(writer.WriteHeader(written, nullptr));
        for (std::size_t k = 0; k < kValues.size(); ++k)
            for (int d = 0; d < 2; ++d) {
                RecFrameSet set;
                set.depth = recordertest::DepthPart("D" + std::to_string(d), 2, 1,
                                                    {static_cast<std::uint16_t>(10 * k + d), kValues[k]});
                written.GetTimeline(d).AddCopy(set, static_cast<std::int32_t>(33 * k));
                ASSERT_TRUE(writer.WriteDeviceBlock(written, written.GetDeviceInfo(d)));
            }
        for (RecTimeline& timeline : written.mTimeLines)
            timeline.mFramesCount = static_cast<std::int32_t>(kValues.size());
        ASSERT_TRUE(writer.WriteIndex(written));
        writer.CloseWrite();
    }
    void TearDown() override { QDir::setCurrent(m_previous); }

    // The file opened with frame `current` of every device as frame set 0.
    void Open(RecVideoStream& stream, RecVideo& video, int current)
    {
        video.SetFilePath("median.3dvideo");
        ASSERT_TRUE(stream.OpenRead("median.3dvideo", video));
        ASSERT_TRUE(stream.ReadHeader(video, nullptr));
        ASSERT_TRUE(stream.ReadIndex(video));
        for (int d = 0; d < video.GetTimelineCount(); ++d) {
            auto set = std::make_unique<RecFrameSet>();
            ASSERT_TRUE(stream.ReadFrameAt(video, d, current, *set));
            video.GetTimeline(d).mFrameSets.push_back(std::move(set));
        }
    }

    velmoratest::TempDir m_dir;
    QString m_previous;
};

} // namespace

TEST_F(StreamMedian, CurrentFrameTakesTheMedianOfTheFilesFramesInTheWindow)
{
    const struct
    {
        int window, current;
        std::uint16_t first, second; // expected samples of device 1
    } cases[] = {
        {3, 2, 21, 20},  // frames 1, 2, 3: {11, 21, 31}, {10, 40, 20}
        {4, 2, 21, 30},  // frames 0..4 like window 5: {10, 40, 20, 30, 50}
        {5, 0, 1, 50},   // frames 0, 0, 0, 1, 2: {1, 1, 1, 11, 21}, {50, 50, 50, 10, 40}
        {3, 5, 51, 90},  // frames 4, 5, 5
        {1, 3, 31, 20},  // the frame itself
    };
    for (const auto& c : cases) {
        RecVideoStream stream;
        RecVideo video;
        Open(stream, video, c.current);
        ASSERT_TRUE(video.TemporalMedianFilterFromStream(c.window, c.current, stream)) << c.window;
        EXPECT_EQ(Samples(video, 1, 0), (std::vector<std::uint16_t>{c.first, c.second}))
            << "window " << c.window << " at " << c.current;
        EXPECT_EQ(Samples(video, 0, 0)[1], Samples(video, 1, 0)[1]);
    }
}

TEST_F(StreamMedian, RefusesWithoutAWindowOrWithoutCurrentDepth)
{
    RecVideoStream stream;
    RecVideo video;
    Open(stream, video, 2);
    EXPECT_FALSE(video.TemporalMedianFilterFromStream(0, 2, stream));
    EXPECT_EQ(Samples(video, 0, 0), (std::vector<std::uint16_t>{20, 40}));
    // Timeline 0 is filtered before timeline 1 is found without depth.
    video.GetTimeline(1).GetFrameSet(0)->depth.Clear();
    EXPECT_FALSE(video.TemporalMedianFilterFromStream(3, 2, stream));
    EXPECT_EQ(Samples(video, 0, 0), (std::vector<std::uint16_t>{20, 20}));

    auto& log = velmoratest::LogLines::Instance();
    log.Clear();
    RecVideo empty;
    EXPECT_FALSE(empty.TemporalMedianFilterFromStream(3, 0, stream));
    EXPECT_TRUE(log.Contains(QStringLiteral("Couldn't find video data")));
}

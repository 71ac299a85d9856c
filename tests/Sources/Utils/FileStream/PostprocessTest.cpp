#include "FileStreamTestSupport.h"

#include "Sources/Utils/FileStream/RecVideoStream.h"

#include <QFileInfo>
#include <QJsonArray>

using namespace filestreamtest;

namespace {

class Postprocess : public InTempFolder
{
};

struct Arrival
{
    int device;
    std::int32_t time;
};

// A buffer as a recording makes it: one device block per arriving frame,
// each device's frames numbered 0, 1, ... in arrival order.
void WriteBuffer(RecVideo& video, const char* path, const std::vector<std::string>& ids,
                 const std::vector<Arrival>& arrivals)
{
    FillVideo(video, ids, std::vector<int>(ids.size(), 0));
    video.SetFilePath(path);
    RecVideoStream stream;
    ASSERT_TRUE(stream.OpenWrite(path, video));
    ASSERT_TRUE(stream.WriteHeader(video, nullptr));
    std::vector<int> frames(ids.size(), 0);
    for (const Arrival& a : arrivals) {
        RecTimeline& timeline = video.GetTimeline(a.device);
        timeline.AddCopy(NumberedSet(ids[static_cast<std::size_t>(a.device)], a.device, frames[static_cast<std::size_t>(a.device)]++), a.time);
        ASSERT_TRUE(stream.WriteDeviceBlock(video, video.GetDeviceInfo(a.device)));
    }
    for (std::size_t d = 0; d < ids.size(); ++d)
        video.mTimeLines[d].mFramesCount = frames[d];
    ASSERT_TRUE(stream.WriteIndex(video));
    stream.CloseWrite();
}

} // namespace

TEST_F(Postprocess, AlignsByTimeSlots)
{
    RecVideo video;
    WriteBuffer(video, "b.3dvideo", {"d0", "d1"}, {{0, 10}, {1, 20}, {0, 40}, {0, 70}, {1, 90}});
    RecVideoStream stream;
    ASSERT_TRUE(stream.Postprocess(video, true));
    EXPECT_FALSE(QFileInfo::exists(Path("b_final.3dvideo")));
    EXPECT_FALSE(QFileInfo::exists(Path("b_final.3dvideo_additional")));
    for (int d = 0; d < 2; ++d) {
        EXPECT_EQ(video.GetTimeline(d).mFramesCount, 2);
        EXPECT_EQ(video.GetTimeline(d).mTimes, (std::vector<std::int32_t>{33, 66}));
    }
    ASSERT_EQ(video.mRecordSizes.size(), 4u);

    const QJsonObject parsed = ReadWithPython({"sized", Path("b.3dvideo"), "2", "8"});
    ASSERT_FALSE(parsed.contains("error")) << parsed["error"].toString().toStdString();
    const QJsonArray records = parsed["records"].toArray();
    ASSERT_EQ(records.size(), 4);
    const int expected[4][2] = {{0, 1}, {1, 1}, {0, 2}, {1, -2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(records[i].toObject()["device"].toInt(), expected[i][0]);
        EXPECT_EQ(records[i].toObject()["number"].toInt(), expected[i][1]);
    }
    EXPECT_EQ(parsed["times"].toArray(), (QJsonArray{QJsonArray{33, 66}, QJsonArray{33, 66}}));

    // The new companion index points at the final records.
    RecVideo loaded;
    loaded.SetFilePath("b.3dvideo");
    RecVideoStream reader;
    ASSERT_TRUE(reader.OpenRead("b.3dvideo", loaded));
    ASSERT_TRUE(reader.ReadHeader(loaded, nullptr));
    ASSERT_TRUE(reader.ReadIndex(loaded));
    RecFrameSet set;
    ASSERT_TRUE(reader.ReadFrameAt(loaded, 0, 1, set));
    EXPECT_EQ(recordertest::SampleAt(set.depth, 1), 1);
    EXPECT_FALSE(reader.ReadFrameAt(loaded, 1, 1, set));
    ASSERT_TRUE(reader.ReadFrameAt(loaded, 1, 0, set));
    EXPECT_EQ(recordertest::SampleAt(set.depth, 0), 1);
    reader.ResetCursor(loaded);
    EXPECT_EQ(reader.ReadNextStep(loaded), 1);
    // The second step ends with the last device's missing frame.
    EXPECT_EQ(reader.ReadNextStep(loaded), 0);
}

TEST_F(Postprocess, AlignsByIndexToTheShortestDevice)
{
    RecVideo video;
    std::vector<Arrival> arrivals;
    for (int k = 0; k < 5; ++k) {
        arrivals.push_back({0, 10 + 30 * k});
        if (k < 3)
            arrivals.push_back({1, 20 + 30 * k});
    }
    WriteBuffer(video, "VideoShots_i.3dvideo", {"d0", "d1"}, arrivals);
    RecVideoStream stream;
    ASSERT_TRUE(stream.Postprocess(video, false));
    for (int d = 0; d < 2; ++d) {
        EXPECT_EQ(video.GetTimeline(d).mFramesCount, 3);
        EXPECT_EQ(video.GetTimeline(d).mTimes.size(), 3u);
    }
    EXPECT_EQ(video.GetTimeline(1).mTimes, (std::vector<std::int32_t>{20, 50, 80}));
    RecVideo loaded;
    loaded.SetFilePath("VideoShots_i.3dvideo");
    RecVideoStream reader;
    ASSERT_TRUE(reader.OpenRead("VideoShots_i.3dvideo", loaded));
    ASSERT_TRUE(reader.ReadHeader(loaded, nullptr));
    ASSERT_TRUE(reader.ReadIndex(loaded));
    for (int s = 0; s < 3; ++s) {
        ASSERT_EQ(reader.ReadNextStep(loaded), s + 1);
        EXPECT_EQ(SampleOf(loaded, 0, 0, 1), s);
        EXPECT_EQ(SampleOf(loaded, 1, 0, 1), s);
    }
}

TEST_F(Postprocess, OneDeviceIsAlwaysByIndex)
{
    RecVideo video;
    WriteBuffer(video, "one.3dvideo", {"d0"}, {{0, 500}, {0, 900}});
    RecVideoStream stream;
    ASSERT_TRUE(stream.Postprocess(video, true));
    EXPECT_EQ(video.GetTimeline(0).mFramesCount, 2);
    EXPECT_EQ(video.GetTimeline(0).mTimes, (std::vector<std::int32_t>{500, 900}));
}

TEST_F(Postprocess, RefusesWithoutTouchingTheBuffer)
{
    RecVideo video;
    WriteBuffer(video, "keep.rbv", {"d0"}, {{0, 10}});
    const QByteArray before = FileBytes(Path("keep.rbv"));
    RecVideoStream stream;
    EXPECT_FALSE(stream.Postprocess(video, false));
    EXPECT_EQ(FileBytes(Path("keep.rbv")), before);

    LogCapture log;
    RecVideo unnamed;
    EXPECT_FALSE(stream.Postprocess(unnamed, false));
    EXPECT_TRUE(log.Has("Video object has no file name"));

    // The final file cannot be made where a folder holds its name.
    RecVideo blocked;
    WriteBuffer(blocked, "blocked.3dvideo", {"d0"}, {{0, 10}});
    const QByteArray buffer = FileBytes(Path("blocked.3dvideo"));
    const QByteArray companion = FileBytes(Path("blocked.3dvideo_additional"));
    ASSERT_TRUE(QDir::current().mkdir("blocked_final.3dvideo"));
    EXPECT_FALSE(stream.Postprocess(blocked, false));
    EXPECT_EQ(FileBytes(Path("blocked.3dvideo")), buffer);
    EXPECT_EQ(FileBytes(Path("blocked.3dvideo_additional")), companion);
}

#include "VideoFixtures.h"

#include "Sources/Utils/vstreams/TempFolder.h"
#include "Sources/Utils/vzip/IZipArchive.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/IImageArray.h"
#include "tests/video/engine/FixedVideo.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoFrame.h"
#include "video/engine/IVideoInfo.h"
#include "video/engine/IVideoReader.h"
#include "video/engine/VideoListeners.h"
#include "video/ffmpeg/VideoLoading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <cstring>
#include <sstream>
#include <mutex>
#include <thread>

using namespace vvideo;

namespace {

// Records what a load reports, and on which thread.
class Recorder : public LoadingListener
{
public:
    void ReportProgress(double fraction) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        progress.push_back(fraction);
    }
    void LoadingComplete(int status) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        statuses.push_back(status);
        completeThread = std::this_thread::get_id();
        completed.notify_all();
    }
    void WaitForCompletion()
    {
        std::unique_lock<std::mutex> lock(mutex);
        completed.wait(lock, [this] { return !statuses.empty(); });
    }

    std::mutex mutex;
    std::condition_variable completed;
    std::vector<double> progress;
    std::vector<int> statuses;
    std::thread::id completeThread;
};

std::vector<int64_t> IndexTimes(const IVideoReader& reader)
{
    std::vector<int64_t> times;
    for (int64_t i = 0; i < reader.GetFrameCount(); ++i)
        times.push_back(reader.GetFrameTime(i));
    return times;
}

TEST(VideoLoading, RefusedStreamsReportFailureAtOnce)
{
    SharedVideo video = CreateVideo();
    auto recorder = std::make_shared<Recorder>();
    video->AddListener(recorder);
    auto closed = fixtures::OpenFile(fixtures::Path("h264.mp4"));
    closed->Close();
    EXPECT_FALSE(video->Load(nullptr, closed, 0, false));
    EXPECT_EQ(recorder->statuses, std::vector<int>{2});

    video->LoadAsync(nullptr, nullptr, 0, false);
    EXPECT_EQ(recorder->statuses, (std::vector<int>{2, 2}));
    EXPECT_EQ(recorder->completeThread, std::this_thread::get_id());
    EXPECT_FALSE(video->IsLoaded());
    EXPECT_FALSE(video->GetInfo());
    EXPECT_FALSE(video->GetReader());
    EXPECT_FALSE(OpenVideo(nullptr, fixtures::OpenFile(fixtures::Path("h264.mp4"))));
}

TEST(VideoLoading, AsyncLoadReportsRisingProgressThenSuccess)
{
    SharedVideo video = CreateVideo();
    auto recorder = std::make_shared<Recorder>();
    video->AddListener(recorder);
    video->LoadAsync(nullptr, fixtures::OpenFile(fixtures::Path("h264.mp4")), 2, false);
    recorder->WaitForCompletion();
    std::lock_guard<std::mutex> lock(recorder->mutex);
    EXPECT_NE(recorder->completeThread, std::this_thread::get_id());
    EXPECT_EQ(recorder->statuses, std::vector<int>{0});
    ASSERT_GE(recorder->progress.size(), 3u);
    EXPECT_EQ(recorder->progress.back(), 1.0);
    for (size_t i = 1; i + 1 < recorder->progress.size(); ++i) {
        EXPECT_GE(recorder->progress[i], recorder->progress[i - 1]);
        EXPECT_LT(recorder->progress[i], 1.0);
    }
    EXPECT_TRUE(video->IsLoaded());
    EXPECT_TRUE(video->GetReader());
}

TEST(VideoLoading, GivesTheStreamBackWhereItFoundIt)
{
    auto stream = fixtures::OpenFile(fixtures::Path("h264.mp4"));
    {
        SharedVideo video = CreateVideo();
        stream->Seek(7);
        ASSERT_TRUE(video->Load(nullptr, stream, 0, false));
        EXPECT_EQ(stream->Position(), 0);
    }
    EXPECT_EQ(stream->Position(), 7);

    // A reload gives the first stream back before it takes the next.
    SharedVideo video = CreateVideo();
    stream->Seek(11);
    ASSERT_TRUE(video->Load(nullptr, stream, 0, false));
    auto other = fixtures::OpenFile(fixtures::Path("h264.mp4"));
    other->Seek(3);
    ASSERT_TRUE(video->Load(nullptr, other, 0, false));
    EXPECT_EQ(stream->Position(), 11);
    EXPECT_EQ(other->Position(), 0);
    video.reset();
    EXPECT_EQ(other->Position(), 3);
}

TEST(VideoLoading, TheIndexHoldsEveryPresentationTimeOnce)
{
    for (const char* name : {"h264.mp4", "vp9.webm", "dup.mkv"}) {
        SCOPED_TRACE(name);
        SharedVideo video = CreateVideo();
        ASSERT_TRUE(video->Load(nullptr, fixtures::OpenFile(fixtures::Path(name)), 0, false));
        const std::vector<int64_t> probed = fixtures::ProbePacketTimes(fixtures::Path(name));
        EXPECT_EQ(IndexTimes(*video->GetReader()), probed);
        EXPECT_EQ(video->GetInfo()->GetFrameCount(), int64_t(probed.size()));
    }
}

TEST(VideoLoading, FramesBeforeTheFirstKeyFrameAreTrimmed)
{
    const std::string path = fixtures::Path("nonkey.mp4");
    SharedVideo video = CreateVideo();
    ASSERT_TRUE(video->Load(nullptr, fixtures::OpenFile(path), 0, false));
    const SharedVideoReader reader = video->GetReader();
    const std::vector<int64_t> probed = fixtures::ProbePacketTimes(path);
    // The first key packet's time, from ffprobe's "pts_time,flags" lines.
    std::istringstream lines(fixtures::Run("ffprobe -v error -select_streams v:0 -show_entries packet=pts_time,flags "
                                           "-of csv=p=0 '" + path + "'"));
    int64_t firstKey = -1;
    std::string line;
    while (firstKey < 0 && std::getline(lines, line))
        if (line.find(",K") != std::string::npos)
            firstKey = std::llround(std::stod(line.substr(0, line.find(','))) * 1e6);
    ASSERT_GT(firstKey, 0);
    EXPECT_LT(reader->GetFrameCount(), int64_t(probed.size()));
    EXPECT_GE(reader->GetFrameTime(0), firstKey);
    EXPECT_EQ(video->GetInfo()->GetFrameCount(), reader->GetFrameCount());
    for (const int64_t i : {int64_t(0), reader->GetFrameCount() - 1}) {
        ASSERT_TRUE(reader->SeekToFrame(i));
        EXPECT_EQ(reader->ReadFrame()->GetIndex(), i);
    }
}

TEST(VideoLoading, AZipEntryLoadsLikeTheFile)
{
    const auto archive = vzip::OpenArchive(fixtures::Path("entry.zip"));
    ASSERT_TRUE(archive);
    const auto entry = archive->OpenEntry("entry.mp4", "");
    ASSERT_TRUE(entry);
    SharedVideo zipped = CreateVideo();
    ASSERT_TRUE(zipped->Load(nullptr, entry, 0, false));
    SharedVideo plain = CreateVideo();
    ASSERT_TRUE(plain->Load(nullptr, fixtures::OpenFile(fixtures::Path("h264.mp4")), 0, false));
    EXPECT_EQ(IndexTimes(*zipped->GetReader()), IndexTimes(*plain->GetReader()));
    ASSERT_TRUE(zipped->GetReader()->SeekToFrame(30));
    ASSERT_TRUE(plain->GetReader()->SeekToFrame(30));
    const SharedVideoFrame a = zipped->GetReader()->ReadFrame();
    const SharedVideoFrame b = plain->GetReader()->ReadFrame();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(0, std::memcmp(a->GetPlaneData(0), b->GetPlaneData(0), size_t(a->GetLineSize(0)) * a->GetHeight()));
}

TEST(VideoLoading, SizeAndCodecChecks)
{
    EXPECT_FALSE(IsVideoTooLarge(std::make_shared<FixedVideo>(MakeFixedInfo(7000, 4000, 0, 1))));
    EXPECT_TRUE(IsVideoTooLarge(std::make_shared<FixedVideo>(MakeFixedInfo(7001, 10, 0, 1))));
    EXPECT_FALSE(IsVideoTooLarge(std::make_shared<FixedVideo>()));
    EXPECT_FALSE(IsVideoTooLarge(nullptr));
    EXPECT_FALSE(IsHevcVideo(std::make_shared<FixedVideo>()));
    const SharedVideo hevc = OpenVideo(vstreams::MakeTempFolder(fixtures::Folder() + "/keep"),
                                       fixtures::OpenFile(fixtures::Path("hevc.mp4")));
    ASSERT_TRUE(hevc);
    EXPECT_TRUE(IsHevcVideo(hevc));
}

// Image i is i + 1 pixels wide, so a picked image names its position.
class CountingArray : public vimage::IImageArray
{
public:
    size_t Count() override { return 100; }
    std::shared_ptr<vimage::IImage> GetImage(size_t index) override
    {
        return index < 100 ? vimage::opencv::CreateImage(int(index) + 1, 1, vimage::PixelFormat::Gray) : nullptr;
    }
};

TEST(VideoLoading, SamplesOneFramePerWholeSecond)
{
    const auto array = std::make_shared<CountingArray>();
    const auto sampled = SampleFramesPerSecond(array, 2500000, 1);
    ASSERT_TRUE(sampled);
    ASSERT_EQ(sampled->Count(), 2u);
    EXPECT_EQ(sampled->GetImage(0)->Width(), 1);
    EXPECT_EQ(sampled->GetImage(1)->Width(), 51);
    // A speed-up of 2 counts the seconds of the played result.
    EXPECT_EQ(SampleFramesPerSecond(array, 2500000, 2, 1)->Count(), 5u);

    EXPECT_FALSE(SampleFramesPerSecond(array, 900000, 1));
    EXPECT_FALSE(SampleFramesPerSecond(array, 2500000, 1, 2));
    EXPECT_FALSE(SampleFramesPerSecond(array, 0, 1));
    EXPECT_FALSE(SampleFramesPerSecond(nullptr, 2500000, 1));
}

} // namespace

/*
 * Checks how a list of video fragments is laid end to end on one common timeline, and how common
 * frames are located, cut and timed on it. Synthetic videos that know just a frame count and a
 * rate feed most tests, so their tables can be worked out by hand; the last test repeats the
 * arithmetic on real clips. The frame and time tables start at 0 and end with the total, so valid
 * tables hold one entry more than there are fragments. A fragment's last frame belongs to it, and
 * times are whole microseconds.
 */
#include "video/processing/loading/VideoFragmentSequence.h"

#include "tests/video/processing/loading/LoadingFixtures.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoReader.h"
#include "video/engine/VideoInfoImp.h"
#include "video/ffmpeg/VideoLoading.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A reader that knows only its frames' times: frame i at i / rate.
class TimedReader : public vvideo::IVideoReader
{
public:
    TimedReader(int64_t frames, int num, int den) : m_frames(frames), m_num(num), m_den(den) {}
    vvideo::SharedVideoFrame ReadFrame() override { return {}; }
    int GetState() const override { return vvideo::ReaderState::Reading; }
    bool SeekToStart() override { return true; }
    int64_t GetFrameCount() const override { return m_frames; }
    bool SeekToFrame(int64_t) override { return true; }
    bool SeekToTime(int64_t) override { return true; }
    bool SeekToSeconds(double) override { return true; }
    int64_t GetFrameIndex(int64_t) const override { return -1; }
    // Multiplies before it divides, so the integer division drops less than one microsecond: at
    // 25/1, frame 99 gives 99 * 1000000 * 1 / 25 = 3960000. An index outside 0 to m_frames - 1
    // gives -1, which is how a fragment that ends past its video can be noticed.
    int64_t GetFrameTime(int64_t index) const override
    {
        return index < 0 || index >= m_frames ? -1 : index * 1000000 * m_den / m_num;
    }

private:
    int64_t m_frames;
    int m_num;
    int m_den;
};

class TimedVideo : public vvideo::IVideo
{
public:
    // The same rate goes into the info and into the reader, so a duration worked out from the info
    // agrees with the time the reader gives for a single frame.
    TimedVideo(int64_t frames, int num, int den = 1)
        : m_info(loadingfixtures::ValidInfo(frames))
        , m_reader(std::make_shared<TimedReader>(frames, num, den))
    {
        m_info->frameRateNum = num;
        m_info->frameRateDen = den;
    }
    void AddListener(std::shared_ptr<vvideo::LoadingListener>) override {}
    void RemoveListener(std::shared_ptr<vvideo::LoadingListener>) override {}
    bool Load(std::shared_ptr<const vstreams::ITempFolder>, std::shared_ptr<vstreams::IStream>, int, bool) override
    {
        return true;
    }
    void LoadAsync(std::shared_ptr<const vstreams::ITempFolder>, std::shared_ptr<vstreams::IStream>, int, bool) override
    {
    }
    // The video counts as loaded from the start, so the tests can build fragments without calling
    // Load first.
    bool IsLoaded() const override { return true; }
    vvideo::SharedVideoInfo GetInfo() const override { return m_info; }
    vvideo::SharedVideoReader GetReader() const override { return m_reader; }

private:
    std::shared_ptr<vvideo::VideoInfoImp> m_info;
    std::shared_ptr<TimedReader> m_reader;
};

// Makes a fragment over the frames from first to last, both included; a last of -1 stands for the
// video's last frame. The 0 passed on is the loading status of a video that opened.
vvideo::SharedVideoFragment Fragment(vvideo::SharedVideo video, int64_t first, int64_t last)
{
    return vvideo::MakeVideoFragment(std::move(video), 0, nullptr, first, last);
}

// 100 frames at 25 fps, then 50 at 50 fps.
revidovuz::VideoFragmentSequence TwoRates()
{
    return revidovuz::VideoFragmentSequence({Fragment(std::make_shared<TimedVideo>(100, 25), 0, -1),
                                             Fragment(std::make_shared<TimedVideo>(50, 50), 0, -1)});
}

TEST(VideoFragmentSequence, TablesCountFramesAndPlayingTime)
{
    const revidovuz::VideoFragmentSequence sequence = TwoRates();
    ASSERT_TRUE(sequence.HasTables());
    EXPECT_EQ(sequence.Frames(), (std::vector<int64_t>{0, 100, 150}));
    // 100 frames at 25 fps last 4 s and 50 frames at 50 fps last 1 s, so the second fragment
    // starts at 4000000 and the total is 5000000.
    EXPECT_EQ(sequence.Times(), (std::vector<int64_t>{0, 4000000, 5000000}));
    EXPECT_EQ(sequence.TotalFrames(), 150);
    EXPECT_EQ(sequence.TotalTime(), 5000000);
    // Fragment 1 starts at common frame 100, and its local frame 10 is therefore 100 + 10 = 110.
    EXPECT_EQ(sequence.GlobalFrame(1, 10), 110);
    // Index 2 has an entry in the tables, but that entry is the total and not the start of a
    // fragment, so it must be refused.
    EXPECT_EQ(sequence.GlobalFrame(2, 0), -1);
}

TEST(VideoFragmentSequence, LocatePlacesACommonFrameInItsFragment)
{
    const revidovuz::VideoFragmentSequence sequence = TwoRates();
    struct Case
    {
        int64_t common;
        bool found;
        uint64_t fragment;
        int64_t local;
        int64_t time;
    };
    // Frame 149 is 49 frames into fragment 1, at 4000000 + 49 * 20000 = 4980000. A frame before
    // the start is still placed in fragment 0 with its negative number kept, while 150, one past
    // the last frame, is not found.
    const Case cases[] = {
        {0, true, 0, 0, 0},
        {99, true, 0, 99, 3960000},
        {100, true, 1, 0, 4000000},
        {149, true, 1, 49, 4980000},
        {-3, true, 0, -3, 0},
        {150, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.common);
        const revidovuz::LocatedFrame located = sequence.Locate(c.common);
        EXPECT_EQ(located.found, c.found);
        EXPECT_EQ(located.fragment, c.fragment);
        EXPECT_EQ(located.localFrame, c.local);
        // The time in the row for -3 is a filler: the time of a frame before the start is left
        // open.
        if (c.common >= 0) {
            EXPECT_EQ(located.commonTime, c.time);
        }
        // A frame that is not found is not echoed back: commonFrame stays 0, so callers have to
        // look at found before they use the other fields.
        EXPECT_EQ(located.commonFrame, c.found ? c.common : 0);
    }
}

TEST(VideoFragmentSequence, CutTakesTheMarkedRangeOutOfTheFragments)
{
    const auto a = std::make_shared<TimedVideo>(100, 25);
    const auto b = std::make_shared<TimedVideo>(60, 25);
    const revidovuz::VideoFragmentSequence sequence({Fragment(a, 0, 99), Fragment(b, 10, 59)});
    // Fragment 0 covers common frames 0 to 99 and fragment 1 covers 100 to 149. The cut keeps 90
    // to 99 of the first. Common frame 120 lies 20 into the second, which begins at frame 10 of
    // its video, so that piece ends at 10 + 20 = 30.
    const revidovuz::VideoFragmentCut cut = sequence.Cut(90, 120);
    ASSERT_EQ(cut.fragments.size(), 2u);
    EXPECT_EQ(cut.fragments[0]->video, a);
    EXPECT_EQ(cut.fragments[0]->startFrame, 90);
    EXPECT_EQ(cut.fragments[0]->endFrame, 99);
    EXPECT_EQ(cut.fragments[1]->video, b);
    EXPECT_EQ(cut.fragments[1]->startFrame, 10);
    EXPECT_EQ(cut.fragments[1]->endFrame, 30);
    // sources runs in step with fragments: entry i is the index of the fragment that piece i was
    // taken from.
    EXPECT_EQ(cut.sources, (std::vector<uint64_t>{0, 1}));

    // Within one fragment.
    const revidovuz::VideoFragmentCut inner = sequence.Cut(105, 105);
    // Common frame 105 is 5 into fragment 1, hence frame 10 + 5 = 15 of the video. Equal ends give
    // a piece of one frame, because the last frame is included.
    ASSERT_EQ(inner.fragments.size(), 1u);
    EXPECT_EQ(inner.fragments[0]->startFrame, 15);
    EXPECT_EQ(inner.fragments[0]->endFrame, 15);
    EXPECT_EQ(inner.sources, (std::vector<uint64_t>{1}));
}

TEST(VideoFragmentSequence, WhatCannotBeCutGivesNothing)
{
    const revidovuz::VideoFragmentSequence sequence = TwoRates();
    const auto fine = std::make_shared<TimedVideo>(100, 25);
    // A cut up to 149 of a 100-frame video ends on frames it does not have.
    const revidovuz::VideoFragmentSequence shifted({Fragment(fine, 50, 149)});
    // The video is the same one that works elsewhere; the status 2 alone makes this list invalid.
    const revidovuz::VideoFragmentSequence failed({vvideo::MakeVideoFragment(fine, 2, nullptr, 0, -1)});
    const revidovuz::VideoFragmentSequence empty;
    struct Case
    {
        const char* what;
        // A reference, so the sequences declared above must outlive the table of cases.
        const revidovuz::VideoFragmentSequence& sequence;
        int64_t first;
        int64_t last;
    };
    // The first three rows ask a valid list for a bad range. Ranges are not clamped: 10 to 150
    // gives nothing, although just 150 lies outside. The other rows ask for modest ranges of lists
    // that are invalid themselves.
    const Case cases[] = {
        {"reversed", sequence, 120, 90},  {"negative", sequence, -1, 10},   {"past the end", sequence, 10, 150},
        {"past the video", shifted, 0, 10}, {"not loaded", failed, 0, 10}, {"empty", empty, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const revidovuz::VideoFragmentCut cut = c.sequence.Cut(c.first, c.last);
        EXPECT_TRUE(cut.fragments.empty());
        EXPECT_TRUE(cut.sources.empty());
    }
    // Totals of an invalid list are -1 and not 0, so they cannot be taken for a length. A list
    // without fragments counts as invalid too.
    for (const revidovuz::VideoFragmentSequence* invalid : {&shifted, &failed, &empty}) {
        EXPECT_FALSE(invalid->IsValid());
        EXPECT_EQ(invalid->TotalFrames(), -1);
        EXPECT_EQ(invalid->TotalTime(), -1);
        EXPECT_FALSE(invalid->Locate(0).found);
    }
}

TEST(VideoFragmentSequence, AssigningAnInvalidListKeepsNoUsableTables)
{
    revidovuz::VideoFragmentSequence sequence = TwoRates();
    const revidovuz::VideoFragmentSequence three(
        {Fragment(std::make_shared<TimedVideo>(10, 25), 0, -1), Fragment(std::make_shared<TimedVideo>(10, 25), 0, -1),
         Fragment(std::make_shared<TimedVideo>(10, 25), 0, 9)});
    // Assign replaces the two-fragment list and tells whether the new one is valid. Three
    // fragments of 10 frames start at 0, 10 and 20, and the total is 30.
    EXPECT_TRUE(sequence.Assign(three));
    EXPECT_EQ(sequence.Frames(), (std::vector<int64_t>{0, 10, 20, 30}));

    // The old tables stay, but they describe another list: nothing reads
    // them (they have one entry more than the list needs).
    const revidovuz::VideoFragmentSequence broken({Fragment(std::make_shared<TimedVideo>(10, 25), 0, 10)});
    // A 10-frame video has frames 0 to 9, so a fragment that ends on 10 makes the list invalid and
    // Assign returns false. From then on the totals, Locate and Cut answer as they do without
    // tables.
    EXPECT_FALSE(sequence.Assign(broken));
    EXPECT_EQ(sequence.Frames().size(), 4u);
    EXPECT_EQ(sequence.TotalFrames(), -1);
    EXPECT_FALSE(sequence.Locate(5).found);
    EXPECT_TRUE(sequence.Cut(0, 5).fragments.empty());

    // Unlike a failed Assign, Clear empties the tables together with the fragments. Recomputing
    // then fails because there is no fragment to count.
    sequence.Clear();
    EXPECT_TRUE(sequence.Fragments().empty());
    EXPECT_TRUE(sequence.Frames().empty());
    EXPECT_FALSE(sequence.Recompute());
}

TEST(VideoFragmentSequence, AFragmentMadeWithoutALastFrameRunsToTheVideosEnd)
{
    const vvideo::SharedVideoFragment fragment = Fragment(std::make_shared<TimedVideo>(42, 25), 5, -1);
    // The -1 is replaced when the fragment is made: 42 frames end on 41, and 5 to 41 are 37
    // frames, which gives the duration of 37 / 25 s below.
    EXPECT_EQ(fragment->endFrame, 41);
    EXPECT_DOUBLE_EQ(revidovuz::VideoFragmentSequence::FragmentDuration(*fragment), 37.0 / 25);
    // The frame is numbered within the video and not within the fragment: 10 is 5 past the start,
    // and 5 * 40000 = 200000.
    EXPECT_EQ(revidovuz::VideoFragmentSequence::TimeInFragment(*fragment, 10), 200000);
    // Without a video there is no rate to divide by, and the duration is 0.
    EXPECT_DOUBLE_EQ(revidovuz::VideoFragmentSequence::FragmentDuration(vvideo::VideoFragment(nullptr, 0, nullptr, 0, 9)),
                     0.0);
}

TEST(VideoFragmentSequence, TablesOfRealClipsMatchWhatFfprobeCounts)
{
    std::vector<vvideo::SharedVideoFragment> fragments;
    int64_t frames = 0;
    int64_t time = 0;
    std::vector<int64_t> expectedFrames{0};
    std::vector<int64_t> expectedTimes{0};
    for (const char* name : {"h264.mp4", "fps50.mp4", "clip.mov"}) {
        const std::string path = loadingfixtures::Path(name);
        const vvideo::SharedVideo video = vvideo::CreateVideo();
        // Stops the test at the first clip that does not load, since the tables would have nothing
        // to be compared with.
        ASSERT_TRUE(video->Load(nullptr, loadingfixtures::OpenFile(path), 0, false)) << name;
        fragments.push_back(Fragment(video, 0, -1));
        const int64_t count = std::stoll(loadingfixtures::Probe(path, "nb_frames"));
        const std::string rate = loadingfixtures::Probe(path, "r_frame_rate");
        // The probe prints the rate as a fraction such as 25/1. Keeping both halves as integers
        // avoids the rounding a decimal rate would bring.
        const int64_t num = std::stoll(rate.substr(0, rate.find('/')));
        const int64_t den = std::stoll(rate.substr(rate.find('/') + 1));
        frames += count;
        // The division rounds down once per clip, before the sum. Dividing one grand total instead
        // could differ by a microsecond or more from the tables.
        time += count * 1000000 * den / num;
        expectedFrames.push_back(frames);
        expectedTimes.push_back(time);
    }
    const revidovuz::VideoFragmentSequence sequence(fragments);
    ASSERT_TRUE(sequence.HasTables());
    EXPECT_EQ(sequence.Frames(), expectedFrames);
    EXPECT_EQ(sequence.Times(), expectedTimes);
    // The first frame of the second clip is where its common frame says.
    const revidovuz::LocatedFrame located = sequence.Locate(expectedFrames[1]);
    // A frame on a boundary belongs to the clip that starts there, as its local frame 0, and not
    // to the end of the clip before.
    EXPECT_EQ(located.fragment, 1u);
    EXPECT_EQ(located.localFrame, 0);
    EXPECT_EQ(located.commonTime, expectedTimes[1]);
}

} // namespace

/*
 * Runs the cycle finder over turntable videos whose turn is known beforehand and checks the start,
 * end, direction and first position it reports. Frames come from encoded clips, from cylinder
 * views drawn in memory or from a sliding texture, and reach the finder as 640-wide grey images in
 * an image array. Tests of the result alone call Find on their own thread and read GetResult after
 * it. Tests of the callbacks attach a Recorder before FindAsync and wait for the finished report
 * before they check what was recorded.
 */
#include "video/processing/CycleFinder.h"

#include "tests/video/processing/TurntableFixtures.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace vcv {
// Stands in the type's own namespace so that argument-dependent lookup finds it from inside gtest,
// both for EXPECT_EQ on a CycleInfo and for results streamed into a failure message.
std::ostream& operator<<(std::ostream& out, const CycleInfo& info)
{
    return out << "{" << info.start << ", " << info.end << ", " << info.firstPosition << ", "
               << (info.reversed ? "true" : "false") << "}";
}
} // namespace vcv

namespace {

using namespace turntable_fixture;

// The output frame count the studio asks for one video of a static object
// (the "MinStaticModelFramesCount" default).
constexpr int OutputFrames = 120;
// The sliding-texture sets are too short for steady turning; a few output
// frames are enough to tell their direction.
constexpr int FewFrames = 8;

// Everything a finder reports, in order, and a wait for its end.
class Recorder
{
public:
    // Both callbacks keep a pointer to this object, so the recorder has to live until the search
    // has reported its end; a test leaves its scope only after WaitFinished.
    explicit Recorder(vcv::ICycleFinder& finder, std::function<void()> onProgress = {})
    {
        finder.SetProgressCallback([this, onProgress](double fraction) {
            // Called before the lock is taken, so the hook can lock a mutex of its own or query
            // the finder without holding m_mutex.
            if (onProgress)
                onProgress();
            std::lock_guard<std::mutex> lock(m_mutex);
            m_events.push_back("p" + std::to_string(fraction));
            m_progress.push_back(fraction);
        });
        finder.SetFinishedCallback([this](bool ok) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_events.push_back(ok ? "finished(true)" : "finished(false)");
            m_finished = true;
            // Notified with the lock still held: the waiting test can't return from its wait, and
            // so can't destroy the condition variable, until this call is through.
            m_changed.notify_all();
        });
    }

    void WaitFinished()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate covers a search that finished before the wait began, when no further
        // notification would come.
        ASSERT_TRUE(m_changed.wait_for(lock, std::chrono::minutes(10), [this] { return m_finished; }));
    }

    std::vector<std::string> Events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    std::vector<double> Progress()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_progress;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
    std::vector<double> m_progress;
    bool m_finished = false;
};

const std::vector<cv::Mat>& ClipGrey(const std::string& name)
{
    static std::map<std::string, std::vector<cv::Mat>> clips;
    // Elements of a std::map keep their address as others are added, so a reference handed out
    // earlier stays valid when another clip is decoded.
    auto& frames = clips[name];
    if (frames.empty())
        frames = WorkingGrey(DecodeFrames(ClipPath(name)));
    return frames;
}

TEST(CycleFinder, FindsOneTurnWithProgressThroughEveryStage)
{
    const auto& frames = ClipGrey("turn.mp4");
    ASSERT_EQ(frames.size(), 270u);
    auto finder = vcv::CreateCycleFinder(ToArray(frames));
    Recorder recorder(*finder);
    finder->FindAsync(OutputFrames, 0);
    recorder.WaitFinished();

    const vcv::CycleInfo found = finder->GetResult();
    // The clip holds 45 still frames, then turns 2.4 degrees per frame, so a full turn takes 360 /
    // 2.4 = 150 frames.
    EXPECT_NEAR(found.start, 45, 3) << found;
    EXPECT_NEAR(found.end - found.start, 150, 2) << found;
    EXPECT_FALSE(found.reversed) << "the front surface moves right";
    EXPECT_GE(found.firstPosition, 0);
    EXPECT_LT(found.firstPosition, OutputFrames);

    const std::vector<double> progress = recorder.Progress();
    ASSERT_GE(progress.size(), 6u);
    bool stageSeen[5] = {};
    // The last report is left out, because 1.0 would give index 5 in an array of 5; the check for
    // less than 1.0 guards the others.
    for (size_t i = 0; i + 1 < progress.size(); ++i) {
        ASSERT_LT(progress[i], 1.0) << i;
        // Maps a fraction to its fifth: 0.5 gives floor(2.5) = 2. The small addend keeps a
        // fraction that rounding left just under a boundary, such as 0.6 reached as
        // 0.5999999999999, in stage 3 instead of 2.
        stageSeen[static_cast<int>(std::floor(progress[i] * 5 + 1e-9))] = true;
        if (i > 0) {
            EXPECT_LE(progress[i - 1], progress[i]) << i;
        }
    }
    for (int stage = 0; stage < 5; ++stage)
        EXPECT_TRUE(stageSeen[stage]) << "stage " << stage;
    const std::vector<std::string> events = recorder.Events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "p1.000000");
    EXPECT_EQ(events.back(), "finished(true)");
}

struct DirectionCase
{
    const char* clip;
    int mode;
    bool reversed;
};

// gtest picks this up for the parameter's type; without it the struct is printed as bytes, pointer
// included.
void PrintTo(const DirectionCase& c, std::ostream* out)
{
    *out << c.clip << " mode " << c.mode;
}

class CycleFinderDirection : public ::testing::TestWithParam<DirectionCase>
{
};

// In the mirrored clip the front surface moves left, which mode 0 reports as reversed, while modes
// 4 and -1 give false for the same motion. Mirroring leaves the length of a turn at 150 frames.
TEST_P(CycleFinderDirection, ReversedFollowsTheModesAxisAndSign)
{
    const DirectionCase& c = GetParam();
    vcv::CycleFinder finder(ToArray(ClipGrey(c.clip)));
    EXPECT_TRUE(finder.Find(OutputFrames, c.mode));
    const vcv::CycleInfo found = finder.GetResult();
    EXPECT_EQ(found.reversed, c.reversed) << c.clip << " mode " << c.mode << " " << found;
    EXPECT_NEAR(found.end - found.start, 150, 2) << found;
}

INSTANTIATE_TEST_SUITE_P(Clips, CycleFinderDirection,
                         ::testing::Values(DirectionCase{"turn_mirror.mp4", 0, true},
                                           DirectionCase{"turn_mirror.mp4", 4, false},
                                           DirectionCase{"turn_mirror.mp4", -1, false}),
                         [](const ::testing::TestParamInfo<DirectionCase>& info) {
                             // Test names take only letters, digits and underscores, so -1 becomes
                             // "mirror_modeMinus1". The clip isn't part of the name: a case with
                             // another clip and a mode already listed would collide.
                             return "mirror_mode" + std::string(info.param.mode < 0 ? "Minus" : "")
                                 + std::to_string(std::abs(info.param.mode));
                         });

struct SlidingCase
{
    int dx;
    int dy;
    int mode;
    bool reversed;
};

// Two modes share an axis with opposite signs: content moving left is reversed in mode 0 and not
// in mode 2, content moving up is reversed in mode 1 and not in mode 3. Modes 4 and -1 give false
// for leftward content.
TEST(CycleFinder, EachModeNamesOneAxisAndSign)
{
    // The window moves by (dx, dy): the content moves the other way.
    const std::vector<SlidingCase> cases = {
        {2, 0, 0, true}, {2, 0, 2, false}, {-2, 0, 2, true}, {0, 2, 1, true},
        {0, 2, 3, false}, {0, -2, 3, true}, {2, 0, 4, false}, {2, 0, -1, false},
    };
    for (const SlidingCase& c : cases) {
        vcv::CycleFinder finder(ToArray(WorkingGrey(SlidingTexture(40, c.dx, c.dy))));
        finder.Find(FewFrames, c.mode);
        const vcv::CycleInfo found = finder.GetResult();
        EXPECT_EQ(found.reversed, c.reversed) << "window " << c.dx << "," << c.dy << " mode " << c.mode;
        EXPECT_EQ(found.start, 0) << "too short for steady turning";
        // With the start at 0 the first position is the last output index, here 8 - 1 = 7.
        EXPECT_EQ(found.firstPosition, FewFrames - 1);
    }
}

TEST(CycleFinder, StillClipIsTakenWholeFromTheStart)
{
    const auto& frames = ClipGrey("still.mp4");
    ASSERT_EQ(frames.size(), 90u);
    vcv::CycleFinder finder(ToArray(frames));
    finder.Find(OutputFrames, 0);
    const vcv::CycleInfo found = finder.GetResult();
    EXPECT_EQ(found.start, 0) << found;
    EXPECT_EQ(found.firstPosition, OutputFrames - 1) << found;
    EXPECT_GE(found.end, 45) << "the end is matched in the second half";
}

// Nothing to search counts as success, unlike mismatched frame sizes: the finder reports 1.0 once,
// then finished(true), and start and end hold -1. Either zero output frames or fewer than two
// input frames is enough.
TEST(CycleFinder, NothingToSearchGivesMinusOnes)
{
    const std::vector<cv::Mat> one = WorkingGrey({CylinderFrame(0)});
    const std::vector<cv::Mat> two = WorkingGrey({CylinderFrame(0), CylinderFrame(3)});
    struct Case
    {
        std::vector<cv::Mat> frames;
        int n;
    };
    for (const Case& c : {Case{two, 0}, Case{one, OutputFrames}, Case{{}, OutputFrames}}) {
        auto finder = vcv::CreateCycleFinder(ToArray(c.frames));
        Recorder recorder(*finder);
        finder->FindAsync(c.n, 0);
        recorder.WaitFinished();
        EXPECT_EQ(finder->GetResult(), (vcv::CycleInfo{-1, -1, 0, false})) << c.frames.size() << " frames";
        EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"p1.000000", "finished(true)"}));
    }
}

// The window of the motion-start search ends at frame 300, and 40 rising
// triples take 120 frames: a turn starting at 177 is found, one at 183 not.
class CycleFinderWindow : public ::testing::TestWithParam<int>
{
};

TEST_P(CycleFinderWindow, MotionStartMustCompleteWithinTheWindow)
{
    const int still = GetParam();
    // Frames 0 to still show angle 0, so the last still frame has the index still. The 160 turning
    // frames cover 384 degrees, enough for a full turn of 150 frames after the start.
    vcv::CycleFinder finder(ToArray(WorkingGrey(TurnFrames(still + 1, 160, 0, 2.4))));
    finder.Find(OutputFrames, 0);
    const vcv::CycleInfo found = finder.GetResult();
    // 180 is 300 - 120: 177 + 120 = 297 fits the window, 183 + 120 = 303 doesn't, and the start
    // then falls back to 0.
    if (still < 180) {
        EXPECT_NEAR(found.start, still, 3) << found;
        EXPECT_NEAR(found.end - found.start, 150, 2) << found;
    } else {
        EXPECT_EQ(found.start, 0) << found;
    }
}

INSTANTIATE_TEST_SUITE_P(StillFrames, CycleFinderWindow, ::testing::Values(177, 183));

TEST(CycleFinder, FramesOfTwoSizesFailTheSearch)
{
    std::vector<cv::Mat> frames = WorkingGrey({CylinderFrame(0), CylinderFrame(3), CylinderFrame(6)});
    // Shrunk after WorkingGrey, which would have scaled it back to 640 x 360 like its neighbours.
    cv::resize(frames[1], frames[1], cv::Size(320, 180));

    auto finder = vcv::CreateCycleFinder(ToArray(frames));
    Recorder recorder(*finder);
    finder->FindAsync(OutputFrames, 0);
    recorder.WaitFinished();
    EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"finished(false)"}));
    // A failed search leaves zeros, which tells it from an empty one with its -1s.
    EXPECT_EQ(finder->GetResult(), (vcv::CycleInfo{0, 0, 0, false}));

    // On the caller's thread the failure is the caller's to handle.
    vcv::CycleFinder direct(ToArray(frames));
    EXPECT_THROW(direct.Find(OutputFrames, 0), cv::Exception);
}

TEST(CycleFinder, ResultIsZeroWhileASearchRuns)
{
    auto finder = vcv::CreateCycleFinder(ToArray(WorkingGrey(SlidingTexture(40, 2, 0))));
    std::mutex mutex;
    std::vector<vcv::CycleInfo> seenWhileRunning;
    // The hook uses the mutex, the list and the finder by reference, so all three are declared
    // ahead of the recorder. It calls GetResult from inside a progress report, so that call has to
    // work there.
    Recorder recorder(*finder, [&] {
        std::lock_guard<std::mutex> lock(mutex);
        seenWhileRunning.push_back(finder->GetResult());
    });
    finder->FindAsync(FewFrames, 0);
    recorder.WaitFinished();
    std::lock_guard<std::mutex> lock(mutex);
    // The last report, 1.0, comes after the result is stored.
    ASSERT_GE(seenWhileRunning.size(), 2u);
    seenWhileRunning.pop_back();
    for (const vcv::CycleInfo& seen : seenWhileRunning)
        EXPECT_EQ(seen, (vcv::CycleInfo{0, 0, 0, false}));
}

} // namespace

/*
 * Checks how fragments of several videos are joined into one indexed image sequence, and how the
 * builder turns loading and processing results into such a sequence plus a start index. The
 * scripted videos put the frame number and a video tag into the pixels, so each image tells where
 * it came from. The factories and the builder answer bad input with a null array.
 */
#include "video/arrays/MultipleVideoArrayBuilder.h"
#include "video/arrays/MultipleVideoImageArray.h"

#include "tests/video/arrays/ScriptedVideo.h"
#include "video/engine/VideoFragment.h"

#include <gtest/gtest.h>

namespace {

// The range 0 to -1 stands for the whole video, whatever its length.
vvideo::SharedVideoFragment Whole(const std::shared_ptr<ScriptedVideo>& video, int32_t error = 0)
{
    return vvideo::MakeVideoFragment(video, error, PassThroughConverter(), 0, -1);
}

} // namespace

TEST(MultipleVideoImageArray, RotatedFragmentsFormOneSequence)
{
    auto first = std::make_shared<ScriptedVideo>(10, vvideo::FrameFormatKind::Yuv420, 1);
    auto second = std::make_shared<ScriptedVideo>(10, vvideo::FrameFormatKind::Yuv420, 2);
    // The rotation list holds one starting frame per fragment. The first video runs 3..9 and then
    // 0..2, the second 0..9. Index 6 is thus frame 3 + 6 = 9, index 7 wraps to frame 0, and index
    // 10 is the second video's frame 0.
    const auto array = vvideo::CreateMultipleVideoImageArray({Whole(first), Whole(second)}, {3, 0}, false, false);
    ASSERT_TRUE(array);
    EXPECT_EQ(array->Count(), 20u);
    struct Case
    {
        size_t index;
        int frame, video;
    } cases[] = {{0, 3, 1}, {6, 9, 1}, {7, 0, 1}, {9, 2, 1}, {10, 0, 2}, {19, 9, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const auto image = array->GetImage(c.index);
        ASSERT_TRUE(image);
        EXPECT_EQ(FrameAndTag(image), std::make_pair(c.frame, c.video));
    }
    // Indices end at Count() - 1; the first one past the end gives no image.
    EXPECT_FALSE(array->GetImage(20));

    // The same index again: the same image, the reader untouched.
    const auto image = array->GetImage(4);
    // Counted after index 4 was fetched once, so only the repeated request could change the
    // numbers.
    const int seeks = first->reader->seeks;
    const int reads = first->reader->reads;
    EXPECT_EQ(array->GetImage(4), image);
    EXPECT_EQ(first->reader->seeks, seeks);
    EXPECT_EQ(first->reader->reads, reads);
    // Every other request seeks, even the next frame.
    array->GetImage(5);
    // Differs from the single-video array, which reads on to the next frame without a seek.
    // Fragments may share one reader, so its position after the last image cannot be relied on.
    EXPECT_EQ(first->reader->seeks, seeks + 1);
}

TEST(MultipleVideoImageArray, PartsOfVideosWithoutRotation)
{
    auto video = std::make_shared<ScriptedVideo>(10);
    // Both ends of a range are included: 2..4 gives three frames and 8..9 two, five in all. The
    // two fragments use the same video and so the same reader.
    const auto array = vvideo::CreateMultipleVideoImageArray(
        {vvideo::MakeVideoFragment(video, 0, PassThroughConverter(), 2, 4),
         vvideo::MakeVideoFragment(video, 0, PassThroughConverter(), 8, 9)},
        false, false);
    ASSERT_TRUE(array);
    EXPECT_EQ(array->Count(), 5u);
    const int expected[] = {2, 3, 4, 8, 9};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(FrameAndTag(array->GetImage(i)).first, expected[i]);
    // A fragment without converter gives no images.
    const auto bare = vvideo::CreateMultipleVideoImageArray({vvideo::MakeVideoFragment(video, 0, nullptr, 0, -1)},
                                                            false, false);
    ASSERT_TRUE(bare);
    // The missing converter shows up per image; the array itself is still created.
    EXPECT_FALSE(bare->GetImage(0));
}

TEST(MultipleVideoImageArray, FactoriesRefuseBadLists)
{
    auto video = std::make_shared<ScriptedVideo>(10);
    const auto good = Whole(video);
    // Rotation starts must lie inside the fragment: 12 is past the last frame, 9, of a ten-frame
    // video.
    EXPECT_FALSE(vvideo::CreateMultipleVideoImageArray({good}, {12}, false, false));
    // The start is a frame number of the video, not an offset into the fragment: 1 lies before the
    // range 2..9, though it would be a valid offset.
    EXPECT_FALSE(vvideo::CreateMultipleVideoImageArray({vvideo::MakeVideoFragment(video, 0, nullptr, 2, 9)}, {1},
                                                       false, false));
    // One fragment with an error code refuses the whole list, however good the others are.
    EXPECT_FALSE(vvideo::CreateMultipleVideoImageArray({good, Whole(video, 3)}, {0, 0}, false, false));
    EXPECT_FALSE(vvideo::CreateMultipleVideoImageArray({good, Whole(video, 3)}, false, false));
    EXPECT_FALSE(vvideo::CreateMultipleVideoImageArray({good, nullptr}, false, false));
    // The rotation list must be as long as the fragment list.
    EXPECT_FALSE(vvideo::CreateMultipleVideoImageArray({good}, {0, 0}, false, false));
    EXPECT_FALSE(vvideo::CreateMultipleVideoImageArray({}, {}, false, false));
    EXPECT_FALSE(vvideo::CreateMultipleVideoImageArray({}, false, false));
    // A run past the video's last frame.
    EXPECT_FALSE(vvideo::CreateMultipleVideoImageArray({vvideo::MakeVideoFragment(video, 0, nullptr, 1, 10)},
                                                       false, false));
    // The last frame is still a valid start; the sequence is then 9, 0..8.
    EXPECT_TRUE(vvideo::CreateMultipleVideoImageArray({good}, {9}, false, false));
}

// The position counts through the chosen frames of the usable videos in order. Video b is left out
// along with its chosen frame, so positions 0..4 belong to a and 5..7 to c, and 8 is the first one
// outside. The returned start is an index into the joined array, not a position.
TEST(MultipleVideoArrayBuilder, StartIndexAmongChosenFrames)
{
    auto a = std::make_shared<ScriptedVideo>(30, vvideo::FrameFormatKind::Yuv420, 1);
    auto b = std::make_shared<ScriptedVideo>(30, vvideo::FrameFormatKind::Yuv420, 2);
    auto c = std::make_shared<ScriptedVideo>(30, vvideo::FrameFormatKind::Yuv420, 3);
    const std::vector<revidovuz::VideoLoadingResult> loading{
        {a, PassThroughConverter(), 0}, {b, PassThroughConverter(), 0}, {c, PassThroughConverter(), 0}};
    // a: frames 10..19, chosen from 15 round to 12; b has no usable range;
    // c: frames 0..9, chosen 0, 4, 8.
    const std::vector<revidovuz::VideoProcessingResult> processing{
        {10, 19, false, {15, 17, 19, 11, 12}}, {-1, 5, false, {1}}, {0, 9, false, {0, 4, 8}}};

    // One builder serves all the calls, and its counts stay at 2, so each Build replaces the
    // results of the one before.
    vvideo::MultipleVideoArrayBuilder builder;
    struct Case
    {
        int32_t position;
        int64_t start;
    } cases[] = {
        {0, 0},          // 15 itself
        {2, 4},          // 19: 15 + 4
        {3, -4 + 9},     // 11 before 15: wraps by last - first
        {4, -3 + 9},
        {5, 10},         // c's 0 after a's ten frames
        {7, 18},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.position);
        const auto [array, start] = builder.Build(loading, processing, k.position);
        ASSERT_TRUE(array);
        // The array covers the full ranges, ten frames of a and ten of c, not only the chosen
        // ones. Position 7 is c's frame 8, so its start is 10 + 8 = 18.
        EXPECT_EQ(array->Count(), 20u);
        EXPECT_EQ(start, k.start);
        EXPECT_EQ(builder.FragmentCount(), 2u);
        EXPECT_EQ(builder.KeptResults().size(), 2u);
    }
    // The array starts each video at its first chosen frame.
    const auto [array, start] = builder.Build(loading, processing, 0);
    EXPECT_EQ(FrameAndTag(array->GetImage(0)), std::make_pair(15, 1));
    // Frames 15..19 fill indices 0..4, so index 5 wraps to frame 10, the first of a's range.
    EXPECT_EQ(FrameAndTag(array->GetImage(5)), std::make_pair(10, 1));
    EXPECT_EQ(FrameAndTag(array->GetImage(10)), std::make_pair(0, 3));

    // Outside the chosen frames, mismatched lists, a loading error.
    for (int32_t position : {8, 100, -1})
        EXPECT_FALSE(builder.Build(loading, processing, position).first) << position;
    // Both lists must have one entry per video; here three videos meet one result.
    EXPECT_FALSE(builder.Build(loading, {processing[0]}, 0).first);
    EXPECT_FALSE(builder.Build({}, {}, 0).first);
    auto failed = loading;
    // Only the third video fails, yet the whole build is refused.
    failed[2].error = 4;
    const auto refused = builder.Build(failed, processing, 0);
    EXPECT_FALSE(refused.first);
    EXPECT_EQ(refused.second, 0);
}

TEST(MultipleVideoArrayBuilder, AStartOfMinusOneBecomesZero)
{
    // A chosen frame below the processed range: 0 + (3 - 6) + (6 - 4) = -1,
    // the builder's invalid index, which it reports as 0.
    auto a = std::make_shared<ScriptedVideo>(30);
    const std::vector<revidovuz::VideoLoadingResult> loading{{a, PassThroughConverter(), 0}};
    // Frame 3 lies outside the range 4..6, but the build is not refused for it.
    const std::vector<revidovuz::VideoProcessingResult> processing{{4, 6, false, {6, 3}}};
    vvideo::MultipleVideoArrayBuilder builder;
    const auto [array, start] = builder.Build(loading, processing, 1);
    ASSERT_TRUE(array);
    // A start of 0 comes with a valid array here and with a null one after a failed build, so
    // callers have to test the array.
    EXPECT_EQ(start, 0);
}

/*
 * Compares the native reader with the loading reader on the same clips. Load opens a clip with the
 * loading reader and builds from it the frame index and picture size that the native reader needs;
 * OpenNative passes these on and returns the status of the attempt. The two readers are then moved
 * to the same frame and ExpectSamePicture compares NV12 with planar 4:2:0. The remaining tests
 * cover seeks by time, an odd height, a stream from a ZIP entry, and the status given for each
 * kind of failed open.
 */
#include "tests/video/ffmpeg/VideoFixtures.h"

#include "Sources/Utils/vzip/IZipArchive.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoFrame.h"
#include "video/engine/IVideoInfo.h"
#include "video/engine/IVideoReader.h"
#include "video/ffmpeg/VideoLoading.h"
#include "video/nativehevc/HEVCWinNativeVideoReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using namespace vvideo;

namespace {

// Everything a test needs from the loading side: the reference reader and the values passed to the
// native one.
struct Loaded
{
    SharedVideo video;
    SharedVideoReader reader; // the loading reader, FFmpeg's own frames
    FrameIndex index;
    int width = 0;
    int height = 0;
};

Loaded Load(const std::string& name)
{
    Loaded loaded;
    loaded.video = CreateVideo();
    EXPECT_TRUE(loaded.video->Load(nullptr, fixtures::OpenFile(fixtures::Path(name)), 0, false)) << name;
    loaded.reader = loaded.video->GetReader();
    // Only the time of each entry is filled in; the other fields keep their defaults. Without a
    // reader the index stays empty.
    for (int64_t i = 0; loaded.reader && i < loaded.reader->GetFrameCount(); ++i) {
        FrameIndexEntry entry;
        entry.timeUs = loaded.reader->GetFrameTime(i);
        loaded.index.push_back(entry);
    }
    loaded.width = loaded.video->GetInfo()->GetWidth();
    loaded.height = loaded.video->GetInfo()->GetHeight();
    return loaded;
}

// A negative height means the clip's own height; a test passes another value to ask for a picture
// of that many rows.
SharedVideoReader OpenNative(const Loaded& loaded, const std::string& name, int& status, int64_t height = -1)
{
    const std::string path = fixtures::Path(name);
    return win::CreateHEVCWinNativeVideoReader(path, fixtures::OpenFile(path), loaded.width,
                                               height < 0 ? loaded.height : height, loaded.index, status);
}

// The NV12 picture holds the 4:2:0 frame's luma as it is and its chroma
// interleaved.
void ExpectSamePicture(const IVideoFrame& nv12, const IVideoFrame& yuv)
{
    ASSERT_EQ(nv12.GetWidth(), yuv.GetWidth());
    const int w = nv12.GetWidth();
    // Rows are compared one by one over the width only, because line sizes may differ and padding
    // does not count. The NV12 height sets the number of rows, so the other frame must be at least
    // as tall. Collecting into a flag gives one failure per plane instead of one per row.
    bool yEqual = true;
    for (int row = 0; row < nv12.GetHeight(); ++row)
        yEqual &= std::memcmp(nv12.GetPlaneData(0) + row * nv12.GetLineSize(0),
                              yuv.GetPlaneData(0) + row * yuv.GetLineSize(0), size_t(w))
            == 0;
    EXPECT_TRUE(yEqual);
    bool uvEqual = true;
    for (int row = 0; row < nv12.GetHeight() / 2; ++row) {
        const uint8_t* uv = nv12.GetPlaneData(1) + row * nv12.GetLineSize(1);
        // Each pair holds U then V: for x = 3, byte 6 is compared with U[3] and byte 7 with V[3].
        for (int x = 0; x < w / 2; ++x) {
            uvEqual &= uv[2 * x] == yuv.GetPlaneData(1)[row * yuv.GetLineSize(1) + x];
            uvEqual &= uv[2 * x + 1] == yuv.GetPlaneData(2)[row * yuv.GetLineSize(2) + x];
        }
    }
    EXPECT_TRUE(uvEqual);
}

class NativeReaderFrames : public ::testing::TestWithParam<const char*>
{
};

// Read on from the start and sought to key frames, B-frames and the last
// frame, every picture equals FFmpeg's own frame of that index.
TEST_P(NativeReaderFrames, MatchTheLoadingReadersFrames)
{
    const std::string name = GetParam();
    const Loaded loaded = Load(name);
    // Starts at a value that no expected status uses, so the check for 0 proves that the call
    // wrote it.
    int status = -1;
    const SharedVideoReader native = OpenNative(loaded, name, status);
    ASSERT_TRUE(native);
    EXPECT_EQ(status, 0);
    const int64_t count = native->GetFrameCount();
    ASSERT_EQ(count, loaded.reader->GetFrameCount());
    // Puts the loading reader on frame 0, where the new native reader starts, so that both advance
    // in step.
    ASSERT_TRUE(loaded.reader->SeekToFrame(0));
    for (int64_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const SharedVideoFrame frame = native->ReadFrame();
        const SharedVideoFrame expected = loaded.reader->ReadFrame();
        ASSERT_TRUE(frame && expected);
        EXPECT_EQ(frame->GetIndex(), i);
        EXPECT_EQ(frame->GetTime(), loaded.index[size_t(i)].timeUs);
        EXPECT_EQ(frame->GetFormatKind(), FrameFormatKind::Nv12);
        ExpectSamePicture(*frame, *expected);
    }
    EXPECT_FALSE(native->ReadFrame());
    EXPECT_EQ(native->GetState(), ReaderState::EndOfStream);

    // The native reader is at the end of the stream here, so the first seek also has to bring it
    // back to reading.
    for (const int64_t i : {count - 1, int64_t(12), int64_t(2), int64_t(13), int64_t(0)}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(native->SeekToFrame(i));
        ASSERT_TRUE(loaded.reader->SeekToFrame(i));
        const SharedVideoFrame frame = native->ReadFrame();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetIndex(), i);
        ExpectSamePicture(*frame, *loaded.reader->ReadFrame());
    }
}

// The reader is named for HEVC but has to decode H.264 just as exactly.
INSTANTIATE_TEST_SUITE_P(Codecs, NativeReaderFrames, ::testing::Values("hevc.mp4", "h264.mp4"));

TEST(NativeReader, SeeksByTimeLandOnTheFirstFrameAtOrAfterIt)
{
    const Loaded loaded = Load("h264.mp4");
    int status = -1;
    const SharedVideoReader native = OpenNative(loaded, "h264.mp4", status);
    ASSERT_TRUE(native);
    // 1.0000004 s is 1,000,000 us, frame 25 exactly: an equal time counts.
    ASSERT_EQ(native->GetFrameTime(25), 1000000);
    ASSERT_TRUE(native->SeekToSeconds(1.0000004));
    EXPECT_EQ(native->ReadFrame()->GetTime(), 1000000);
    // Frame 7 is at 280000 us; one microsecond later the first frame not before it is 8.
    ASSERT_TRUE(native->SeekToTime(native->GetFrameTime(7) + 1));
    EXPECT_EQ(native->ReadFrame()->GetIndex(), 8);
    // In microseconds this is far beyond int64_t, so it has to be refused, not converted.
    EXPECT_FALSE(native->SeekToSeconds(1e300));

    // Past the last entry: decoded from the first to the end, in vain.
    EXPECT_FALSE(native->SeekToTime(native->GetFrameTime(native->GetFrameCount() - 1) + 1000000));
    EXPECT_EQ(native->GetState(), ReaderState::EndOfStream);
    EXPECT_FALSE(native->ReadFrame());
    // End of stream is left by a seek; a frame out of the index changes nothing.
    EXPECT_FALSE(native->SeekToFrame(native->GetFrameCount()));
    EXPECT_EQ(native->GetState(), ReaderState::EndOfStream);
    ASSERT_TRUE(native->SeekToStart());
    EXPECT_EQ(native->GetState(), ReaderState::Reading);
    EXPECT_EQ(native->ReadFrame()->GetIndex(), 0);
}

// A caller expecting an odd height gets (H - 1) / 2 rows of UV; only two
// planes exist.
TEST(NativeReader, OddHeightHasRoundedDownUvRowsAndTwoPlanes)
{
    const Loaded loaded = Load("hevc.mp4");
    int status = -1;
    // One row less than the picture has: 95 of 96.
    const SharedVideoReader native = OpenNative(loaded, "hevc.mp4", status, loaded.height - 1);
    ASSERT_TRUE(native);
    const SharedVideoFrame frame = native->ReadFrame();
    ASSERT_TRUE(frame);
    const int w = loaded.width;
    const int h = loaded.height - 1;
    EXPECT_EQ(frame->GetHeight(), h);
    EXPECT_EQ(frame->GetPlaneCount(), 2);
    EXPECT_EQ(frame->GetLineSize(0), w);
    EXPECT_EQ(frame->GetLineSize(1), w);
    EXPECT_EQ(frame->GetLineSize(2), 0);
    EXPECT_EQ(frame->GetLineSize(-1), 0);
    EXPECT_EQ(frame->GetPlaneData(2), nullptr);
    // For 160 x 95 this is 15200 bytes of luma and 47 rows of 160 bytes of UV, 22720 in all;
    // rounding up would give 48 rows.
    EXPECT_EQ(frame->GetDataSize(), int64_t(w) * h + int64_t((h - 1) / 2) * w);
    // The same value as FFmpeg's AV_PIX_FMT_NONE; the layout is told by the format kind instead.
    EXPECT_EQ(frame->GetPixelFormat(), -1);
}

TEST(NativeReader, ReadsAZipEntryThroughItsStream)
{
    const Loaded loaded = Load("h264.mp4");
    const auto archive = vzip::OpenArchive(fixtures::Path("entry.zip"));
    ASSERT_TRUE(archive);
    const auto entry = archive->OpenEntry("entry.mp4", "");
    ASSERT_TRUE(entry);
    int status = -1;
    // The path names no file: the entry's stream is what is read.
    const SharedVideoReader native = win::CreateHEVCWinNativeVideoReader(
        fixtures::Folder() + "/no-such-file.mp4", entry, loaded.width, loaded.height, loaded.index, status);
    ASSERT_TRUE(native);
    EXPECT_EQ(status, 0);
    // Frame 30 lies between the key frames 24 and 36, so the seek has to move within the entry's
    // stream and decode on from a key frame.
    ASSERT_TRUE(native->SeekToFrame(30));
    ASSERT_TRUE(loaded.reader->SeekToFrame(30));
    ExpectSamePicture(*native->ReadFrame(), *loaded.reader->ReadFrame());
}

// The h264 fixture with its sample entry renamed: a video stream no decoder
// exists for.
std::string UnknownCodecFixture()
{
    std::vector<char> bytes = fixtures::ReadBytes(fixtures::Path("h264.mp4"));
    const std::string data(bytes.begin(), bytes.end());
    const size_t stsd = data.find("stsd");
    // The search starts at the sample description because the file type box at the front of an MP4
    // can list avc1 as a brand too; changing that one would leave the codec known.
    const size_t entry = data.find("avc1", stsd);
    EXPECT_NE(stsd, std::string::npos);
    EXPECT_NE(entry, std::string::npos);
    // Four bytes replace four, so the box sizes and offsets in the file stay valid.
    std::memcpy(bytes.data() + entry, "zzz9", 4);
    const std::string path = fixtures::Folder() + "/unknown-codec.mp4";
    // The temporary stream closes at the end of this statement, so the file is complete when its
    // path is returned.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

TEST(NativeReaderOpen, StatusTellsAMissingDecoderFromOtherFailures)
{
    const Loaded loaded = Load("h264.mp4");
    struct Case
    {
        const char* what;
        std::string path;
        bool withStream;
        int64_t width;
        FrameIndex index;
        int status;
    };
    const std::string h264 = fixtures::Path("h264.mp4");
    const std::string unknown = UnknownCodecFixture();
    // Status 1 is kept for a stream without a decoder and 2 covers the other failures. An empty
    // index also gives no reader, but its status is 0, so callers must test the returned pointer
    // and not the status alone.
    const std::vector<Case> cases = {
        {"no decoder for the stream", unknown, true, loaded.width, loaded.index, 1},
        {"an empty index", h264, true, loaded.width, {}, 0},
        {"no path", "", true, loaded.width, loaded.index, 2},
        {"no stream", h264, false, loaded.width, loaded.index, 2},
        {"a missing file", fixtures::Folder() + "/absent.mp4", true, loaded.width, loaded.index, 2},
        {"not a video", fixtures::Path("audio_only.m4a"), true, loaded.width, loaded.index, 2},
        {"wider than the picture", h264, true, loaded.width + 2, loaded.index, 2},
        {"a network protocol", "tcp://127.0.0.1:9/x.mp4", true, loaded.width, loaded.index, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int status = -1;
        // Every case with a stream gets h264.mp4, whatever its path says. The absent file and the
        // sound clip must fail all the same, so with a plain file stream the path decides, unlike
        // with the ZIP entry above.
        const auto stream = c.withStream ? fixtures::OpenFile(h264) : nullptr;
        EXPECT_FALSE(win::CreateHEVCWinNativeVideoReader(c.path, stream, c.width, loaded.height, c.index, status));
        EXPECT_EQ(status, c.status);
    }
}

} // namespace

/*
 * Checks RecVideoStream on files it wrote itself: the index and its trailer, the cursor that moves
 * by whole steps, the readers that scan for a frame, and the direct reader that looks positions up
 * in the companion file. A step is one record from each device. SaveTwoByThree lays the records
 * out device by device, while WriteSteps writes one step after another. A reader calls OpenRead,
 * ReadHeader and ReadIndex in that order before it asks for frames, as OpenSaved does.
 */
#include "FileStreamTestSupport.h"

#include "Sources/Utils/FileStream/RecVideoStream.h"

#include <QFileInfo>
#include <QJsonArray>

using namespace filestreamtest;

namespace {

class VideoStream : public InTempFolder
{
protected:
    // Two devices of three frames each, saved step-ready (records device by
    // device).
    void SaveTwoByThree(const char* path)
    {
        FillVideo(m_video, {"p", "q"}, {3, 3});
        m_video.SetFilePath(path);
        ASSERT_TRUE(RecVideoStream::SaveVideo(m_video, nullptr));
    }
    // A reader of the saved file, index read.
    void OpenSaved(RecVideoStream& stream, RecVideo& video, const char* path)
    {
        video.SetFilePath(path);
        // A failed ASSERT returns from this helper only; the calling test goes on with a stream
        // that is not ready.
        ASSERT_TRUE(stream.OpenRead(path, video));
        ASSERT_TRUE(stream.ReadHeader(video, nullptr));
        ASSERT_TRUE(stream.ReadIndex(video));
    }
    // Keeps what SaveVideo left in it, such as mIndexPosition, mDataStart and mRecordSizes, for
    // comparison with the parsed file.
    RecVideo m_video;
};

// Steps of this layout are one record per device in device order.
void WriteSteps(RecVideo& video, const char* path, int steps)
{
    FillVideo(video, {"p", "q"}, {steps, steps});
    video.SetFilePath(path);
    RecVideoStream stream;
    ASSERT_TRUE(stream.OpenWrite(path, video));
    ASSERT_TRUE(stream.WriteHeader(video, nullptr));
    // Steps are the outer loop, so three steps give the records p0 q0 p1 q1 p2 q2.
    for (int s = 0; s < steps; ++s)
        for (int d = 0; d < 2; ++d)
            ASSERT_TRUE(stream.WriteFrame(video, d, s, *video.GetTimeline(d).GetFrameSet(s)));
    ASSERT_TRUE(stream.WriteIndex(video));
    stream.CloseWrite();
}

} // namespace

TEST_F(VideoStream, TrailerWidthAndCompanionFollowThePath)
{
    // The ending of the path selects the format: .3dvideo has an 8-byte trailer and a companion
    // file, .rbv a 4-byte trailer and no companion. The width is handed to the separate reader.
    struct Case
    {
        const char* path;
        int width;
        bool companion;
    } cases[] = {{"a.3dvideo", 8, true}, {"a.rbv", 4, false}};
    for (const Case& c : cases) {
        SaveTwoByThree(c.path);
        EXPECT_EQ(QFileInfo::exists(Path(QString(c.path) + "_additional")), c.companion) << c.path;
        const QJsonObject parsed = ReadWithPython({"sized", Path(c.path), "2", QString::number(c.width)});
        ASSERT_FALSE(parsed.contains("error")) << c.path << parsed["error"].toString().toStdString();
        EXPECT_EQ(parsed["indexPosition"].toDouble(), static_cast<double>(m_video.mIndexPosition));
        EXPECT_EQ(parsed["dataStart"].toInt(), m_video.mDataStart);
        EXPECT_EQ(parsed["counts"].toArray(), (QJsonArray{3, 3}));
        EXPECT_EQ(parsed["times"].toArray()[1].toArray(), (QJsonArray{10, 40, 70}));
        ASSERT_EQ(parsed["sizes"].toArray().size(), 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(parsed["sizes"].toArray()[i].toInt(), m_video.mRecordSizes[static_cast<std::size_t>(i)]);
        // Device by device, frame numbers from 1.
        EXPECT_EQ(parsed["records"].toArray()[3].toObject()["device"].toInt(), 1);
        // Index 3 is the fourth record; the three of p come first, so this is the first frame of
        // q.
        EXPECT_EQ(parsed["records"].toArray()[3].toObject()["number"].toInt(), 1);

        RecVideo loaded;
        RecVideoStream stream;
        OpenSaved(stream, loaded, c.path);
        EXPECT_EQ(loaded.mRecordSizes, m_video.mRecordSizes);
        EXPECT_EQ(loaded.mIndexPosition, m_video.mIndexPosition);
        EXPECT_EQ(loaded.GetTimeline(0).mTimes, (std::vector<std::int32_t>{10, 40, 70}));
    }
}

TEST_F(VideoStream, StepCursorWalksTheSteps)
{
    RecVideo written;
    WriteSteps(written, "steps.3dvideo", 3);
    RecVideo video;
    RecVideoStream stream;
    OpenSaved(stream, video, "steps.3dvideo");
    // The result is the number of the step just read, counted from 1, while sample 1 holds the
    // frame number counted from 0: step 3 brings frame 2.
    EXPECT_EQ(stream.ReadNextStep(video), 1);
    EXPECT_EQ(SampleOf(video, 1, 0, 1), 0);
    EXPECT_EQ(stream.ReadNextStep(video), 2);
    EXPECT_EQ(stream.ReadNextStep(video), 3);
    EXPECT_EQ(SampleOf(video, 0, 0, 1), 2);
    // Loads the step before the last one read, so after step 3 it returns 2 and brings frame 1.
    EXPECT_EQ(stream.StepBack(video), 2);
    EXPECT_EQ(SampleOf(video, 1, 0, 1), 1);

    // The argument is the number of steps to have behind the cursor: 0 makes the next read return
    // 1, and 2 makes it return 3. With three steps, 3 would leave nothing to read, so it is
    // refused and the cursor stays at 1.
    EXPECT_TRUE(stream.MoveCursorTo(video, 0));
    EXPECT_EQ(stream.ReadNextStep(video), 1);
    LogCapture log;
    EXPECT_FALSE(stream.MoveCursorTo(video, 3));
    EXPECT_TRUE(log.Has("You're trying to move stream cursor out of range"));
    EXPECT_EQ(stream.Cursor(), 1);
    EXPECT_TRUE(stream.MoveCursorTo(video, 2));
    EXPECT_EQ(stream.ReadNextStep(video), 3);
    // Step back from the first step has nowhere to go.
    stream.ResetCursor(video);
    EXPECT_EQ(stream.ReadNextStep(video), 1);
    EXPECT_EQ(stream.StepBack(video), 0);
}

TEST_F(VideoStream, ScanningReadersFindTheirFrame)
{
    RecVideo written;
    WriteSteps(written, "scan.rbv", 3);
    RecVideo video;
    RecVideoStream stream;
    OpenSaved(stream, video, "scan.rbv");
    RecFrameSet set;
    // Fills the caller's set and doesn't disturb sequential reading: the ReadNextFrame below still
    // begins with frame 0, although this call went as far as frame 2.
    ASSERT_TRUE(stream.ScanForFrame(video, 1, 2, set));
    EXPECT_EQ(recordertest::SampleAt(set.depth, 0), 1);
    EXPECT_EQ(recordertest::SampleAt(set.depth, 1), 2);

    ASSERT_TRUE(stream.ReadNextFrame(video, true));
    EXPECT_EQ(SampleOf(video, 1, 0, 1), 0);
    ASSERT_TRUE(stream.ReadNextFrame(video, true));
    EXPECT_EQ(SampleOf(video, 0, 0, 1), 1);
    // Goes from frame 1 back to frame 0, so the next two reads bring frames 1 and 2 and a third
    // finds no more.
    ASSERT_TRUE(stream.ReadPreviousFrame(video));
    EXPECT_EQ(SampleOf(video, 0, 0, 1), 0);
    ASSERT_TRUE(stream.ReadNextFrame(video, true));
    ASSERT_TRUE(stream.ReadNextFrame(video, true));
    // Past the last step the scan meets the index and stops.
    LogCapture log;
    EXPECT_FALSE(stream.ReadNextFrame(video, true));
    EXPECT_TRUE(log.Has("Error in ReadNextFrame"));
}

TEST_F(VideoStream, OutOfRangeFramesAreRefused)
{
    RecVideo written;
    WriteSteps(written, "range.rbv", 2);
    RecVideo video;
    RecVideoStream stream;
    OpenSaved(stream, video, "range.rbv");
    RecFrameSet set;
    LogCapture log;
    // Two steps allow frames 0 and 1, so 2 is the first index out of range.
    EXPECT_FALSE(stream.ScanForFrame(video, 0, 2, set));
    EXPECT_TRUE(log.Has("You're trying to get frame out of device frame range"));
    EXPECT_FALSE(stream.ScanForFrame(video, -1, 0, set));

    RecVideoStream writer;
    // The writer takes its limits from the recording: two frames for each device. The refusals
    // need no header written first.
    ASSERT_TRUE(writer.OpenWrite("other.rbv", written));
    EXPECT_FALSE(writer.WriteFrame(written, 0, 2, set));
    EXPECT_TRUE(log.Has("You're trying to write frame out of device frame range"));
    EXPECT_FALSE(writer.WriteMissingFrame(written, 1, -1));
    EXPECT_FALSE(writer.WriteFrame(written, -1, 0, set));
}

TEST_F(VideoStream, DirectReaderChecksTheRecordItLandsOn)
{
    // A buffer of device blocks with its companion index.
    RecVideo video;
    FillVideo(video, {"p"}, {0});
    video.SetFilePath("blocks.3dvideo");
    RecVideoStream writer;
    ASSERT_TRUE(writer.OpenWrite("blocks.3dvideo", video));
    ASSERT_TRUE(writer.WriteHeader(video, nullptr));
    for (int k = 0; k < 3; ++k) {
        video.GetTimeline(0).AddCopy(NumberedSet("p", 0, k), 10 * k);
        // Writes the one frame just added and empties the timeline, so each pass produces a block
        // with a single record.
        ASSERT_TRUE(writer.WriteDeviceBlock(video, video.GetDeviceInfo(0)));
        EXPECT_EQ(video.GetTimeline(0).FrameSetCount(), 0);
    }
    // The written frames are no longer in the timeline, so the count has to be set by hand before
    // the index is written.
    video.GetTimeline(0).mFramesCount = 3;
    ASSERT_TRUE(writer.WriteIndex(video));
    writer.CloseWrite();
    EXPECT_EQ(QFileInfo(Path("blocks.3dvideo_additional")).size(), 60);

    RecVideo loaded;
    RecVideoStream reader;
    OpenSaved(reader, loaded, "blocks.3dvideo");
    EXPECT_EQ(loaded.mRecordSizes.size(), 3u);
    RecFrameSet set;
    ASSERT_TRUE(reader.ReadFrameAt(loaded, 0, 2, set));
    EXPECT_EQ(recordertest::SampleAt(set.depth, 1), 2);
    EXPECT_FALSE(reader.ReadFrameAt(loaded, 0, 3, set));

    // An index entry pointing at another frame's record is refused.
    RecAdditionalFile forged;
    forged.SetDeviceCount(1);
    // The entry gives frame 0 the position of frame 1. That is the start of a real record, so only
    // the numbers stored in the record itself can show that it is the wrong one.
    forged.AddEntry(0, 0, 0, reader.GetPosition(0, 1));
    forged.SetFileName("blocks.3dvideo_additional");
    ASSERT_TRUE(forged.SaveEntries());
    // A second reader is needed to pick up the replaced companion; the first opened the file with
    // the old one.
    RecVideo again;
    RecVideoStream second;
    OpenSaved(second, again, "blocks.3dvideo");
    EXPECT_FALSE(second.ReadFrameAt(again, 0, 0, set));
}

TEST_F(VideoStream, FourByteTrailerRefusesPositionsPast2GiB)
{
    for (const char* path : {"far.rbv", "far.3dvideo"}) {
        RecVideo video;
        FillVideo(video, {"p"}, {2});
        video.SetFilePath(path);
        RecVideoStream stream;
        ASSERT_TRUE(stream.OpenWrite(path, video));
        ASSERT_TRUE(stream.WriteHeader(video, nullptr));
        // Sizes that put step 1 past 2 GiB; the file stays sparse.
        video.mRecordSizes = {0x7fffffff, 8};
        ASSERT_TRUE(stream.MoveWriteCursorTo(video, 1));
        const bool wide = std::string(path).find("3dvideo") != std::string::npos;
        // The index lands at that far position, which the 8-byte trailer can store and the 4-byte
        // one can't, so only .3dvideo succeeds.
        EXPECT_EQ(stream.WriteIndex(video), wide) << path;
        stream.CloseWrite();
        QFile::remove(Path(path));
    }
}

// Every cut of a small file either fails to open its index or fails to give
// back all of its steps.
TEST_F(VideoStream, EveryTruncationFailsCleanly)
{
    for (const char* path : {"cut.3dvideo", "cut.rbv"}) {
        RecVideo written;
        WriteSteps(written, path, 2);
        const QByteArray bytes = FileBytes(Path(path));
        for (int cut = 0; cut < bytes.size(); ++cut) {
            // mid(3) drops "cut" and keeps the ending, so "cut.rbv" becomes "piece.rbv". The
            // ending must survive because it decides the trailer width.
            WriteBytes(Path("piece") + QString(path).mid(3), bytes.left(cut));
            const std::string piece = "piece" + std::string(path).substr(3);
            RecVideo video;
            video.SetFilePath(piece.c_str());
            RecVideoStream stream;
            // Opening succeeds at every length, even for an empty file; the failure has to come
            // from the header, the index or the steps.
            ASSERT_TRUE(stream.OpenRead(piece, video));
            bool whole = stream.ReadHeader(video, nullptr) && stream.ReadIndex(video);
            for (int s = 0; whole && s < 2; ++s)
                whole = stream.ReadNextStep(video) == s + 1;
            // A shortened file could still parse as a smaller recording, so a whole one must also
            // have both timelines and 2 * 2 = 4 record sizes.
            EXPECT_FALSE(whole && video.GetTimelineCount() == 2 && video.mRecordSizes.size() == 4) << path << " " << cut;
        }
    }
}

/*
 * Drives RecVideoFile and RecReadWriteShot through files on disk and checks both the stored bytes
 * and what loads back. Most tests fill a RecVideo, save it, and load it into a second RecVideo
 * through a second RecVideoFile, so that nothing can be answered from memory. Tests that need
 * control between the steps call OpenWrite, WriteHeader, WriteDeviceFrames and WriteIndex
 * themselves, in that order. Others append frames one at a time between BeginVideoShot and
 * FinishVideoShot. Most damaged inputs start as a good file that is then cut or patched.
 */
#include "FileStreamTestSupport.h"
#include "SameRecording.h"

#include "Sources/Calibration/DevicePair/DevicePairCalibration.h"
#include "Sources/Utils/FileStream/RecReadWriteVideoRef.h"
#include "Sources/Utils/FileStream/RecVideoFile.h"
#include "Sources/Utils/BinaryStreams/BiReadFileStream.h"
#include "Sources/Utils/BinaryStreams/BiWriteFileStream.h"

#include <QFileInfo>
#include <QJsonArray>

#include <functional>
#include <map>
#include <thread>

using namespace filestreamtest;

namespace {

// Adds nothing to InTempFolder; the separate type gives these tests a suite name of their own,
// which TEST_F takes from the class.
class ShotFile : public InTempFolder
{
};

DevicePairCalibration TwoDeviceCalibration()
{
    DevicePairCalibration calibration;
    for (const char* id : {"B7", "a1"}) {
        DevicePairCalibration::Entry entry;
        entry.device = RecDeviceInfo(id, RecDeviceInfo::DeviceType::Sensor);
        entry.device.SetTransformType(2);
        for (int i = 0; i < 16; ++i)
            entry.transform[static_cast<std::size_t>(i)] = static_cast<float>(i) * 0.5f;
        entry.correction = {1, 2, 3, 4, 5, 6};
        calibration.mEntries.push_back(entry);
    }
    return calibration;
}

} // namespace

// The devices here were never in the registry: the frames in memory are
// written anyway, and the file loads with everything it holds.
TEST_F(ShotFile, RoundTripAgreesWithIndependentReader)
{
    RecVideo video;
    // Different frame counts tell the devices apart below: 3 + 2 gives the 5 records, and the
    // times run from 10 in steps of 30, giving three for the first device and two for the second.
    FillVideo(video, {"b-dev", "A-dev"}, {3, 2});
    DevicePairCalibration calibration = TwoDeviceCalibration();
    RecVideoFile file(video);
    ASSERT_TRUE(QDir::current().mkdir("Shots"));
    // The path is passed with a backslash and looked up with a slash, so the file has to land
    // inside the Shots folder, while mFilePath keeps the spelling it was given.
    ASSERT_TRUE(file.SaveToFile(&calibration, "Shots\\round.rbv"));
    EXPECT_EQ(video.mFilePath, "Shots\\round.rbv");
    ASSERT_FALSE(QFileInfo::exists(Path("Shots/round.rbv.part")));

    // A separate reader parses the file first, so a mistake that the writer shares with
    // RecVideoFile's own loader would still show.
    const QJsonObject parsed = ReadWithPython({QStringLiteral("indexed"), Path("Shots/round.rbv")});
    ASSERT_FALSE(parsed.contains("error")) << parsed.value("error").toString().toStdString();
    EXPECT_EQ(parsed["calibration"].toArray().size(), 2);
    EXPECT_EQ(parsed["calibration"].toArray()[0].toObject()["relative"].toString(), QString());
    const QJsonArray records = parsed["records"].toArray();
    ASSERT_EQ(records.size(), 5);
    EXPECT_EQ(parsed["counts"].toArray(), (QJsonArray{3, 2}));
    EXPECT_EQ(parsed["times"].toArray(), (QJsonArray{QJsonArray{10, 40, 70}, QJsonArray{10, 40}}));
    // Upper case sorts first: "A-dev" before "b-dev" whatever the device order.
    const QJsonArray table = parsed["offsets"].toArray();
    ASSERT_EQ(table.size(), 2);
    EXPECT_EQ(table[0].toArray()[0].toString(), "A-dev");
    EXPECT_EQ(table[1].toArray()[0].toString(), "b-dev");
    // table[1] belongs to b-dev, the first device of the recording. Its first position equals
    // framesStart, so the records follow device order while the table follows identifier order.
    EXPECT_EQ(table[1].toArray()[1].toArray()[0].toDouble(), parsed["framesStart"].toDouble());
    // Each position in the table must be the start of a record, and its place k in the list must
    // be that record's frame number: the third position of b-dev has to lead to a record with
    // frame 2.
    for (const QJsonValue& entry : table) {
        const QJsonArray positions = entry.toArray()[1].toArray();
        for (int k = 0; k < positions.size(); ++k) {
            bool found = false;
            for (const QJsonValue& record : records)
                if (record.toObject()["pos"].toDouble() == positions[k].toDouble()) {
                    found = true;
                    EXPECT_EQ(record.toObject()["frame"].toInt(), k);
                }
            // Without this check a position that matches no record would pass unnoticed, because
            // the comparison inside the loop would never run.
            EXPECT_TRUE(found);
        }
    }
    // Position plus size of the last record gives the index offset, so the index follows the
    // frames with no gap.
    EXPECT_EQ(records.last().toObject()["pos"].toDouble() + records.last().toObject()["size"].toDouble(),
              parsed["indexOffset"].toDouble());

    RecVideo loaded;
    DevicePairCalibration readBack;
    RecVideoFile reader(loaded);
    ASSERT_TRUE(reader.LoadFromFile(&readBack, "Shots\\round.rbv"));
    ASSERT_EQ(loaded.GetTimelineCount(), 2);
    EXPECT_EQ(loaded.GetTimeline(0).FrameSetCount(), 3);
    EXPECT_EQ(loaded.GetTimeline(1).FrameSetCount(), 2);
    // Sample 1 carries the frame number, so set 2 of the first timeline gives 2.
    EXPECT_EQ(SampleOf(loaded, 0, 2, 1), 2);
    EXPECT_EQ(loaded.GetTimeline(1).mTimes, (std::vector<std::int32_t>{10, 40}));
    ASSERT_EQ(readBack.mEntries.size(), 2u);
    EXPECT_EQ(readBack.mEntries[1].device.Identifier(), "a1");
    EXPECT_EQ(readBack.mEntries[1].device.TransformType(), 2);
    EXPECT_EQ(readBack.mEntries[1].transform[15], 7.5f);
    EXPECT_EQ(readBack.mEntries[1].correction.ShiftZ, 6.0f);
}

TEST_F(ShotFile, EmptyRecordingHasTheSmallestLayoutAndLoads)
{
    RecVideo video;
    RecVideoFile file(video);
    ASSERT_TRUE(file.SaveToFile(nullptr, "empty.rbv"));
    const QByteArray bytes = FileBytes(Path("empty.rbv"));
    // version, devices, flag, frames start, index offset, timelines, table
    ASSERT_EQ(bytes.size(), 4 + 4 + 4 + 8 + 8 + 4 + 8);
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("04726276"));
    // Version, device count and flag take 12 bytes, so frames start is stored at 12 and the index
    // offset at 20. With no records both hold 28, the end of these two fields; the timeline count
    // and the table fill the last 12 of the 40 bytes.
    EXPECT_EQ(Int64At(bytes, 12), 28);
    EXPECT_EQ(Int64At(bytes, 20), 28);
    RecVideo loaded;
    RecVideoFile reader(loaded);
    EXPECT_TRUE(reader.LoadFromFile(nullptr, "empty.rbv"));
    EXPECT_EQ(loaded.GetTimelineCount(), 0);
}

TEST_F(ShotFile, EmptyIdentifierIsFourZeroBytes)
{
    RecVideo video;
    FillVideo(video, {""}, {1});
    RecVideoFile file(video);
    ASSERT_TRUE(file.SaveToFile(nullptr, "blank.rbv"));
    // The version and the device count fill bytes 0 to 7, so the first identifier begins at 8. It
    // is stored as a four-byte length followed by its characters, and an empty one is just the
    // zero length.
    EXPECT_EQ(FileBytes(Path("blank.rbv")).mid(8, 4), QByteArray(4, '\0'));
    RecVideo loaded;
    RecVideoFile reader(loaded);
    ASSERT_TRUE(reader.LoadFromFile(nullptr, "blank.rbv"));
    EXPECT_EQ(loaded.GetDeviceInfo(0).Identifier(), "");
    EXPECT_EQ(loaded.GetTimeline(0).FrameSetCount(), 1);
}

TEST_F(ShotFile, ForeignFilesAreRefusedWithTheirMessage)
{
    // The first case differs from the start of a good file only in its first byte, the version
    // number, and has enough bytes after it that length is not the reason for the refusal. The
    // other two hold three bytes and none, so the four-byte version can't be read at all.
    struct Case
    {
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {QByteArray::fromHex("03726276") + QByteArray(40, '\0'), "Wrong file version: 3"},
        {QByteArray::fromHex("047262"), "Couldn't read version"},
        {QByteArray(), "Couldn't read version"},
    };
    for (const Case& c : cases) {
        WriteBytes(Path("foreign.rbv"), c.bytes);
        LogCapture log;
        RecVideo video;
        RecVideoFile file(video);
        EXPECT_FALSE(file.LoadFromFile(nullptr, "foreign.rbv")) << c.message;
        EXPECT_TRUE(log.Has(QString::fromUtf8(c.message))) << c.message;
    }
}

TEST_F(ShotFile, CalibrationFlagWithoutCalibrationObjectFails)
{
    RecVideo video;
    FillVideo(video, {"d"}, {1});
    DevicePairCalibration calibration = TwoDeviceCalibration();
    RecVideoFile file(video);
    ASSERT_TRUE(file.SaveToFile(&calibration, "cal.rbv"));
    RecVideo loaded;
    RecVideoFile reader(loaded);
    // The file holds calibration data, and a null pointer leaves the loader no place for it, so
    // the load fails as a whole. Null is accepted for files saved without calibration.
    EXPECT_FALSE(reader.LoadFromFile(nullptr, "cal.rbv"));
}

// Every cut of a small file is refused cleanly; the whole file loads.
TEST_F(ShotFile, EveryTruncationFailsCleanly)
{
    RecVideo video;
    FillVideo(video, {"x", "y"}, {2, 1});
    DevicePairCalibration calibration = TwoDeviceCalibration();
    RecVideoFile file(video);
    ASSERT_TRUE(file.SaveToFile(&calibration, "whole.rbv"));
    const QByteArray bytes = FileBytes(Path("whole.rbv"));
    // The cut stays below the full size, since the uncut bytes are a valid file.
    for (int cut = 0; cut < bytes.size(); ++cut) {
        WriteBytes(Path("cut.rbv"), bytes.left(cut));
        // New objects for each cut keep whatever a failed load leaves behind out of the next one.
        RecVideo loaded;
        DevicePairCalibration readBack;
        RecVideoFile reader(loaded);
        EXPECT_FALSE(reader.LoadFromFile(&readBack, "cut.rbv")) << cut;
    }
}

TEST_F(ShotFile, ForgedIndexOffsetsAreRefused)
{
    RecVideo video;
    FillVideo(video, {"x"}, {1});
    RecVideoFile file(video);
    ASSERT_TRUE(file.SaveToFile(nullptr, "forge.rbv"));
    const QByteArray bytes = FileBytes(Path("forge.rbv"));
    // With the one-character identifier and no calibration, the fields before frames start take 4
    // + 4 + (4 + 1) + 4 + 4 = 21 bytes: version, count, identifier, kind and flag. The index
    // offset follows at 29 and ends the header, so framesStart is 37 and the field begins 8 bytes
    // before it.
    const std::int64_t framesStart = Int64At(bytes, 21);
    const int field = static_cast<int>(framesStart) - 8;
    // Zero is what the index offset holds until a file is finished. The other two values miss the
    // range from both sides: 100 bytes past the end of the file, and 4, which lies inside the
    // header.
    struct Case
    {
        std::int64_t offset;
        const char* message;
    } cases[] = {
        {0, "was not finished"},
        {bytes.size() + 100, "lies outside the file"},
        {4, "lies outside the file"},
    };
    for (const Case& c : cases) {
        // Each case patches its own copy: the non-const data() call detaches it, so bytes stays as
        // saved for the next case.
        QByteArray forged = bytes;
        std::memcpy(forged.data() + field, &c.offset, 8);
        WriteBytes(Path("forged.rbv"), forged);
        LogCapture log;
        RecVideo loaded;
        RecVideoFile reader(loaded);
        EXPECT_FALSE(reader.LoadFromFile(nullptr, "forged.rbv"));
        EXPECT_TRUE(log.Has(QString::fromUtf8(c.message))) << c.message;
    }
    // Frames start must follow its own field by 16 bytes.
    QByteArray shifted = bytes;
    // 37 becomes 41 and goes to offset 21. The index offset keeps its good value, so the shifted
    // frames start is the only thing that can cause the refusal.
    const std::int64_t wrong = framesStart + 4;
    std::memcpy(shifted.data() + field - 8, &wrong, 8);
    WriteBytes(Path("shifted.rbv"), shifted);
    RecVideo loaded;
    RecVideoFile reader(loaded);
    EXPECT_FALSE(reader.LoadFromFile(nullptr, "shifted.rbv"));
}

TEST_F(ShotFile, IndexWithoutFramesStartsAtFramesStart)
{
    RecVideo video;
    FillVideo(video, {"x"}, {0});
    RecVideoFile owner(video);
    RecReadWriteShot shot(owner, nullptr);
    ASSERT_TRUE(shot.OpenWrite("none.rbv"));
    ASSERT_TRUE(shot.WriteHeader());
    ASSERT_TRUE(shot.WriteIndex());
    // Closed before the file is read back below, since output still held in a buffer would be
    // absent from the bytes.
    shot.CloseWrite();
    const QByteArray bytes = FileBytes(Path("none.rbv"));
    const std::int64_t framesStart = shot.FramesStart();
    // The header ends with frames start at framesStart - 16 and the index offset at framesStart -
    // 8. With no records between them, the index begins exactly where the first frame would have
    // been, so both fields hold the same number.
    EXPECT_EQ(Int64At(bytes, static_cast<int>(framesStart) - 8), framesStart);
    EXPECT_EQ(Int64At(bytes, static_cast<int>(framesStart) - 16), framesStart);
}

TEST_F(ShotFile, DeviceFramesAreListedByIdentifier)
{
    RecVideo video;
    FillVideo(video, {"B", "A"}, {3, 2});
    RecVideoFile owner(video);
    RecReadWriteShot shot(owner, nullptr);
    ASSERT_TRUE(shot.OpenWrite("ba.rbv"));
    ASSERT_TRUE(shot.WriteHeader());
    ASSERT_TRUE(shot.WriteDeviceFrames(video.GetDeviceInfo(0)));
    ASSERT_TRUE(shot.WriteDeviceFrames(video.GetDeviceInfo(1)));
    ASSERT_TRUE(shot.WriteIndex());
    // B is written first, yet begin() is A because the map sorts by identifier. The positions
    // still show the order of writing: B's first frame sits at FramesStart().
    const auto& table = shot.OffsetTable();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.begin()->first, "A");
    EXPECT_EQ(table.begin()->second.size(), 2u);
    EXPECT_EQ(table.at("B").size(), 3u);
    EXPECT_EQ(table.at("B")[0], shot.FramesStart());
}

TEST_F(ShotFile, ReadOpenWhileWritingIsRefused)
{
    RecVideo video;
    FillVideo(video, {"x"}, {2});
    RecVideoFile owner(video);
    RecReadWriteShot shot(owner, nullptr);
    ASSERT_TRUE(shot.OpenWrite("busy.rbv"));
    ASSERT_TRUE(shot.WriteHeader());
    LogCapture log;
    // The refused open must leave the write stream as it was. The same shot goes on writing below,
    // and the finished file has to load with both frames.
    EXPECT_FALSE(shot.OpenRead("busy.rbv"));
    EXPECT_TRUE(log.Has("Write stream is open"));
    ASSERT_TRUE(shot.WriteDeviceFrames(video.GetDeviceInfo(0)));
    ASSERT_TRUE(shot.WriteIndex());
    shot.CloseWrite();
    RecVideo loaded;
    RecVideoFile reader(loaded);
    ASSERT_TRUE(reader.LoadFromFile(nullptr, "busy.rbv"));
    EXPECT_EQ(loaded.GetTimeline(0).FrameSetCount(), 2);
}

TEST_F(ShotFile, ReadingPastTheFrameCountFails)
{
    RecVideo video;
    FillVideo(video, {"x"}, {2});
    RecVideoFile file(video);
    ASSERT_TRUE(file.SaveToFile(nullptr, "two.rbv"));
    RecVideo loaded;
    RecVideoFile reader(loaded);
    ASSERT_TRUE(reader.OpenVideoShot(nullptr, "two.rbv"));
    // Frames count from 0, so a device with two of them has 0 and 1, and 2 is the first index out
    // of range. Neither this failure nor the unknown identifier ends the session: the read of
    // frame 1 still succeeds.
    EXPECT_FALSE(reader.ReadDeviceFrame("x", 2));
    EXPECT_FALSE(reader.ReadDeviceFrame("nobody", 0));
    EXPECT_TRUE(reader.ReadDeviceFrame("x", 1));
    // A read replaces the set in the timeline instead of adding one. Set 0 first holds frame 1
    // and, after ReadFrame(0), frame 0, so callers must take what they need before the next read.
    EXPECT_EQ(loaded.GetTimeline(0).FrameSetCount(), 1);
    EXPECT_EQ(SampleOf(loaded, 0, 0, 1), 1);
    EXPECT_TRUE(reader.ReadFrame(0));
    EXPECT_EQ(SampleOf(loaded, 0, 0, 1), 0);
    EXPECT_TRUE(reader.EndVideoShotReading());
}

// Writes the file with its offset table changed just before it goes out.
class ForgedTableShot : public RecReadWriteShot
{
public:
    using RecReadWriteShot::RecReadWriteShot;
    // Receives the offsets the base class collected while the frames were written; left empty, the
    // table goes out unchanged.
    std::function<void(std::map<std::string, std::vector<std::int64_t>>&)> forge;
    // Changes m_offsets in place and lets the base class write the result, so the file stays well
    // formed and only the table's content is false.
    bool WriteOffsetTable() override
    {
        if (forge)
            forge(m_offsets);
        return RecReadWriteShot::WriteOffsetTable();
    }
};

// An offset table that points a device at frames that are not its own is
// refused: loaded, those frames would be filed under the wrong device and
// the saved copy would no longer load.
TEST_F(ShotFile, FramesTheIndexFilesUnderTheWrongDeviceAreRefused)
{
    using Table = std::map<std::string, std::vector<std::int64_t>>;
    // The forged positions are all starts of real records, so checking them against the file's
    // bounds would not reveal them; the record's own device and frame number must be compared. In
    // the last case B's frame 1 is listed as frame 0. Inserting "ghost" leaves the reference to
    // t["B"] valid, because std::map doesn't move its elements.
    const struct
    {
        const char* what;
        std::function<void(Table&)> forge;
    } cases[] = {
        {"another device's frames", [](Table& t) { t["A"] = t["B"]; }},
        {"a device not in the device table", [](Table& t) { t["ghost"] = t["B"]; }},
        {"the frames of one device swapped", [](Table& t) { std::swap(t["B"][0], t["B"][1]); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecVideo video;
        FillVideo(video, {"B", "A"}, {2, 2});
        RecVideoFile owner(video);
        ForgedTableShot shot(owner, nullptr);
        shot.forge = c.forge;
        ASSERT_TRUE(shot.OpenWrite("forged.rbv"));
        ASSERT_TRUE(shot.WriteHeader());
        ASSERT_TRUE(shot.WriteDeviceFrames(video.GetDeviceInfo(0)));
        ASSERT_TRUE(shot.WriteDeviceFrames(video.GetDeviceInfo(1)));
        ASSERT_TRUE(shot.WriteIndex());
        ASSERT_TRUE(shot.FinishWrite());
        LogCapture log;
        RecVideo loaded;
        RecVideoFile reader(loaded);
        EXPECT_FALSE(reader.LoadFromFile(nullptr, "forged.rbv"));
        EXPECT_TRUE(log.Has(QStringLiteral("device"))) << "the refusal is logged";
    }
}

// What the writer makes loads again with the same content; a recording it
// could not read back, two devices of one identifier, is refused and
// leaves no file.
TEST_F(ShotFile, EverySavedRecordingReadsBackEqual)
{
    // The frame counts pair up with the identifiers by position. The third case puts a timeline of
    // zero frames ahead of one with two, so the first frame in the file belongs to the second
    // device.
    const struct
    {
        const char* what;
        std::vector<std::string> ids;
        std::vector<int> frames;
        bool calibrated;
    } cases[] = {
        {"one device", {"x"}, {3}, false},
        {"two devices, calibrated", {"b-dev", "A-dev"}, {3, 2}, true},
        {"a device without frames", {"p", "q"}, {0, 2}, false},
        {"no devices", {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecVideo video;
        FillVideo(video, c.ids, c.frames);
        DevicePairCalibration calibration = TwoDeviceCalibration();
        RecVideoFile file(video);
        // Save and load must agree on whether there is a calibration object, because a file that
        // carries calibration data fails to load into a null pointer.
        ASSERT_TRUE(file.SaveToFile(c.calibrated ? &calibration : nullptr, "saved.rbv"));
        RecVideo loaded;
        DevicePairCalibration readCalibration;
        RecVideoFile reader(loaded);
        ASSERT_TRUE(reader.LoadFromFile(c.calibrated ? &readCalibration : nullptr, "saved.rbv"));
        // Compares the recording only; calibration values are checked in
        // RoundTripAgreesWithIndependentReader.
        EXPECT_TRUE(SameRecording(video, loaded));
    }
    // The offset table is keyed by identifier, so two devices called "same" would share one list
    // of positions and their frames could not be told apart.
    RecVideo twins;
    FillVideo(twins, {"same", "same"}, {1, 1});
    RecVideoFile file(twins);
    EXPECT_FALSE(file.SaveToFile(nullptr, "twins.rbv"));
    EXPECT_FALSE(QFileInfo::exists(Path("twins.rbv")));
    EXPECT_FALSE(QFileInfo::exists(Path("twins.rbv.part")));
}

TEST_F(ShotFile, NamesOfOneSecondDoNotCollide)
{
    RecVideo video;
    RecVideoFile owner(video);
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        RecReadWriteVideoRef stream(owner, nullptr);
        stream.MakeFileName();
        names.push_back(video.mFilePath);
        // Opening the file puts the name on disk before the next MakeFileName() runs, so each pass
        // meets the files of the passes before it.
        ASSERT_TRUE(stream.OpenWrite(BiString(video.mFilePath.c_str())));
        ASSERT_TRUE(stream.WriteHeader());
    }
    // With a start position of 0, rfind can match only at the beginning, so a result of 0 means
    // the name starts with the folder.
    EXPECT_EQ(names[0].rfind("VideoShots\\", 0), 0u);
    EXPECT_NE(names[0], names[1]);
    EXPECT_NE(names[1], names[2]);
    // Three files on disk also prove that the first and third names differ and that no open
    // replaced an earlier file.
    EXPECT_EQ(QDir(Path("VideoShots")).entryList(QDir::Files).size(), 3);
}

// Two producers append frames of their own device at the same time; every
// record of the finished file reads back with its own content.
TEST_F(ShotFile, VideoShotFromTwoProducersReadsBack)
{
    constexpr int kFrames = 40;
    recordertest::StreamDevice first("cam-1");
    recordertest::StreamDevice second("cam-2");
    RecVideo video;
    FillVideo(video, {"cam-1", "cam-2"}, {0, 0});
    RecVideoFile file(video);
    ASSERT_TRUE(file.BeginVideoShot(nullptr));
    // BeginVideoShot fills in mFilePath, so the path can be taken only after it.
    const std::string path = video.mFilePath;
    // Each producer adds to the timeline of its own index; the file object is what both threads
    // use at once. The samples carry the device index and k, so a record that was mixed up can be
    // recognized later.
    auto produce = [&](recordertest::StreamDevice& device, int index) {
        for (int k = 0; k < kFrames; ++k) {
            video.GetTimeline(index).AddCopy(NumberedSet(device.GetDeviceInfo()->Identifier(), index, k), 33 * k);
            EXPECT_TRUE(file.AppendDeviceFrame(device));
        }
    };
    std::thread a(produce, std::ref(first), 0);
    std::thread b(produce, std::ref(second), 1);
    a.join();
    b.join();
    // Appending removes the frame set from the timeline but keeps its time, so no sets are left
    // while mTimes has 40 entries. The frame count is taken from those times, after both threads
    // have joined and before FinishVideoShot() completes the file.
    for (RecTimeline& timeline : video.mTimeLines) {
        EXPECT_EQ(timeline.FrameSetCount(), 0);
        timeline.mFramesCount = static_cast<std::int32_t>(timeline.mTimes.size());
    }
    ASSERT_TRUE(file.FinishVideoShot());

    // mFilePath uses backslashes, which are turned into slashes to find the file through Path().
    const QJsonObject parsed = ReadWithPython({QStringLiteral("indexed"), Path(QString::fromStdString(path).replace('\\', '/'))});
    ASSERT_FALSE(parsed.contains("error")) << parsed.value("error").toString().toStdString();
    EXPECT_EQ(parsed["records"].toArray().size(), 2 * kFrames);

    RecVideo loaded;
    RecVideoFile reader(loaded);
    ASSERT_TRUE(reader.OpenVideoShot(nullptr, path.c_str()));
    // Records of the two devices may lie in the file in any mixture, so each frame is fetched by
    // identifier and number. Sample 0 must give the device index and sample 1 the frame number.
    for (int d = 0; d < 2; ++d)
        for (int k = 0; k < kFrames; ++k) {
            ASSERT_TRUE(reader.ReadDeviceFrame(d == 0 ? "cam-1" : "cam-2", k));
            ASSERT_EQ(loaded.GetTimeline(d).FrameSetCount(), 1);
            EXPECT_EQ(SampleOf(loaded, d, 0, 0), d);
            EXPECT_EQ(SampleOf(loaded, d, 0, 1), k);
        }
}

TEST_F(ShotFile, UnfinishedVideoShotIsRefusedWithFramesIntact)
{
    recordertest::StreamDevice device("cam");
    RecVideo video;
    FillVideo(video, {"cam"}, {0});
    RecVideoFile file(video);
    ASSERT_TRUE(file.BeginVideoShot(nullptr));
    const std::string path = video.mFilePath;
    for (int k = 0; k < 3; ++k) {
        video.GetTimeline(0).AddCopy(NumberedSet("cam", 0, k), k);
        ASSERT_TRUE(file.AppendDeviceFrame(device));
    }
    // Drops the stream without FinishVideoShot(), so the index offset in the header keeps its
    // initial 0, which the reader reports as an unfinished file.
    file.ReleaseStream();
    // Nothing to append to without a stream.
    EXPECT_FALSE(file.AppendDeviceFrame(device));

    LogCapture log;
    RecVideo loaded;
    RecVideoFile reader(loaded);
    EXPECT_FALSE(reader.OpenVideoShot(nullptr, path.c_str()));
    EXPECT_TRUE(log.Has("was not finished"));
    const QByteArray bytes = FileBytes(Path(QString::fromStdString(path).replace('\\', '/')));
    // Header: version, count, "cam", kind, flag, frames start, index offset.
    const int framesStart = 4 + 4 + 4 + 3 + 4 + 4 + 16;
    EXPECT_EQ(Int64At(bytes, framesStart - 16), framesStart);
    EXPECT_EQ(Int64At(bytes, framesStart - 8), 0);
    // The three frames have the same shape and so the same record size. The check below fails if
    // the division dropped a remainder.
    const int recordSize = (bytes.size() - framesStart) / 3;
    ASSERT_EQ(bytes.size(), framesStart + 3 * recordSize);
    std::int32_t frameIndex = -1;
    // The frame index lies 4 bytes into a record, and the third record begins two record sizes
    // after framesStart. memcpy is used because this position need not be aligned for a 32-bit
    // read.
    std::memcpy(&frameIndex, bytes.constData() + framesStart + 2 * recordSize + 4, 4);
    EXPECT_EQ(frameIndex, 2);
}

TEST_F(ShotFile, EmptyTimelineOfVideoShotWritesNothing)
{
    recordertest::StreamDevice device("cam");
    RecVideo video;
    FillVideo(video, {"cam"}, {0});
    RecVideoFile file(video);
    ASSERT_TRUE(file.BeginVideoShot(nullptr));
    // The size before the refused append is compared with the size after it, so even a partly
    // written record would show.
    const std::int64_t size = QFileInfo(Path(QString::fromStdString(video.mFilePath).replace('\\', '/'))).size();
    EXPECT_FALSE(file.AppendDeviceFrame(device));
    EXPECT_EQ(QFileInfo(Path(QString::fromStdString(video.mFilePath).replace('\\', '/'))).size(), size);
}

TEST_F(ShotFile, SequentialLayoutRoundTrips)
{
    RecVideo video;
    FillVideo(video, {"s0", "s1"}, {2, 1});
    {
        // This layout is the header, the timeline count and then each timeline in full, one after
        // another, with no offset table; the reader has to go through it from the start.
        BiWriteFileStream out;
        ASSERT_TRUE(out.Open("sequential.bin"));
        ASSERT_TRUE(video.WriteHeader(out));
        ASSERT_TRUE(out.WriteInt32(video.GetTimelineCount()));
        for (const RecTimeline& timeline : video.mTimeLines)
            ASSERT_TRUE(timeline.Write(out));
        ASSERT_TRUE(out.Close());
    }
    const QByteArray bytes = FileBytes(Path("sequential.bin"));
    // Here the range includes the full size, and only that last copy may read successfully.
    for (int cut = 0; cut <= bytes.size(); ++cut) {
        WriteBytes(Path("piece.bin"), bytes.left(cut));
        BiReadFileStream in;
        ASSERT_TRUE(in.Open("piece.bin"));
        RecVideo loaded;
        const bool read = loaded.ReadSequential(in);
        EXPECT_EQ(read, cut == bytes.size()) << cut;
        if (read) {
            EXPECT_EQ(loaded.GetTimeline(0).mTimes, (std::vector<std::int32_t>{10, 40}));
            EXPECT_EQ(SampleOf(loaded, 1, 0, 0), 1);
        }
    }
}

TEST_F(ShotFile, ShotsSummarySkipsPhotoCameras)
{
    RecVideo video;
    FillVideo(video, {"depth", "canon"}, {2, 0});
    // Kind 2 makes "canon" the photo camera. It gets a time but no frame sets.
    video.mDeviceInfos[1].SetKind(2);
    video.mTimeLines[1].mTimes = {5};
    {
        LogCapture log;
        // The depth times are 10 and 40. Leaving the camera out altogether would give 40 - 10 =
        // 30, so 35 shows that its time is used.
        video.PrintShotsInfo();
        // 40 - 5: the photo camera's first time counts, its emptiness not.
        EXPECT_TRUE(log.Has("Time elapsed: 35 ms"));
    }
    // An empty time list is reported by timeline index when the device is not a photo camera. The
    // earlier capture ended with its block, so this one sees only the second call.
    video.mTimeLines[0].mTimes.clear();
    LogCapture log;
    video.PrintShotsInfo();
    EXPECT_TRUE(log.Has("RecVideo::PrintShotsInfo() mTimeLines[0].mTimes is empty"));
}

// Identifiers come from the file: one that climbs out of the folder names no
// depth map, and the recording still loads.
TEST_F(ShotFile, ForeignIdentifiersNameNoDepthMapOutsideTheFolder)
{
    RecVideo video;
    FillVideo(video, {"../escape"}, {1});
    RecVideoFile file(video);
    ASSERT_TRUE(file.SaveToFile(nullptr, "escape.rbv"));
    // Capture begins after the save, so the message must come from the load.
    LogCapture log;
    RecVideo loaded;
    RecVideoFile reader(loaded);
    ASSERT_TRUE(reader.LoadFromFile(nullptr, "escape.rbv"));
    EXPECT_TRUE(log.Has("Depth map name refused for device ../escape"));
    EXPECT_EQ(loaded.GetTimeline(0).FrameSetCount(), 1);
}

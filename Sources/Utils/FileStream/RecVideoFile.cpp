/*
 * Loads and saves one recording as a whole file, or writes and reads it frame by frame as a video
 * shot. Both uses go through the single stream held here, which takes its index counts and frame
 * records from the functions at the end, and those work on the owner's timelines. A video shot is
 * written by begin, append and finish, and read by open, reads and end. With no stream held, the
 * append, read and closing calls return false.
 */
#include "Sources/Utils/FileStream/RecVideoFile.h"

#include "Sources/Utils/FileStream/FileStreamLog.h"
#include "Sources/Utils/FileStream/RecReadWriteVideoRef.h"

#include "recorder/RecVideo.h"
#include "Sources/Utils/BinaryStreams/BiStream.h"
#include "Sources/Utils/BinaryStreams/StdioFile.h"

#include <set>
#include <string>

bool HasDistinctIdentifiers(const RecVideo& video)
{
    std::set<std::string> seen;
    // Stops at the first identifier that the set already holds; a recording without devices
    // passes.
    for (const RecDeviceInfo& info : video.mDeviceInfos)
        if (!seen.insert(info.Identifier()).second)
            return false;
    return true;
}

RecVideoFile::RecVideoFile(RecVideo& owner)
    : m_owner(owner)
{
}

RecVideoFile::~RecVideoFile() = default;

void RecVideoFile::ReleaseStream()
{
    m_stream.reset();
}

bool RecVideoFile::LoadFromFile(DevicePairCalibration* calibration, const char* path)
{
    LogFileStreamLine("Recorder: Load from file %s", {QString::fromUtf8(path ? path : "")});
    ReleaseStream();
    auto shot = std::make_unique<RecReadWriteShot>(*this, calibration);
    // Keeps the concrete type at hand once m_stream owns the object; it dangles after
    // ReleaseStream.
    RecReadWriteShot& stream = *shot;
    m_stream = std::move(shot);
    // Header and index come before any frame, because the loop below takes its devices and frame
    // counts from the recording.
    if (!stream.OpenRead(BiString(path ? path : "")) || !stream.ReadHeader() || !stream.ReadIndex()) {
        ReleaseStream();
        return false;
    }
    for (int i = 0; i < static_cast<int>(m_owner.mDeviceInfos.size()); ++i) {
        const std::string& id = m_owner.GetDeviceInfo(i).Identifier();
        // A device without a timeline counts as zero frames and is skipped.
        const int frames = i < m_owner.GetTimelineCount() ? m_owner.GetTimeline(i).mFramesCount : 0;
        for (int j = 0; j < frames; ++j) {
            if (!stream.ReadDeviceFrame(BiString(id.c_str()), j)) {
                LogFileStreamError("Can't read %d frame in %s device", {QString::number(j), QString::fromStdString(id)});
                ReleaseStream();
                return false;
            }
        }
    }
    ReleaseStream();
    return true;
}

bool RecVideoFile::SaveToFile(DevicePairCalibration* calibration, const char* path)
{
    ReleaseStream();
    auto shot = std::make_unique<RecReadWriteShot>(*this, calibration);
    RecReadWriteShot& stream = *shot;
    m_stream = std::move(shot);
    m_owner.SetFilePath(path);
    if (m_owner.mFilePath.empty())
        stream.MakeFileName();
    // Read back from the owner, so it holds either the caller's path or the one MakeFileName
    // chose.
    const std::string target = m_owner.mFilePath;
    // The file finds each device's frames by its identifier: two devices of
    // one identifier would read back as one.
    if (!HasDistinctIdentifiers(m_owner)) {
        LogFileStreamError("Two devices of the recording share one identifier");
        ReleaseStream();
        return false;
    }
    // Written aside and renamed when whole, so a failed save never leaves a
    // half file under the recording's name.
    const std::string temporary = target + ".part";
    if (!stream.OpenWrite(BiString(temporary.c_str()))) {
        m_owner.SetFilePath(target.c_str());
        ReleaseStream();
        return false;
    }
    // From here on the recording names the target again, not the ".part" file that was opened.
    m_owner.SetFilePath(target.c_str());
    bool ok = stream.WriteHeader();
    if (ok) {
        // Every device's frames in memory, whether the registry still holds
        // it or not: the file must load again.
        for (const RecDeviceInfo& info : m_owner.mDeviceInfos)
            stream.WriteDeviceFrames(info);
        ok = stream.WriteIndex();
    }
    // FinishWrite stands first so that it runs even after a failed header or index: the file has
    // to be closed before it is renamed or removed.
    ok = stream.FinishWrite() && ok;
    ReleaseStream();
    // The rename is tried only for a complete file; if either part fails, the temporary file is
    // removed.
    if (!ok || !StdioFile::Rename(temporary.c_str(), target.c_str())) {
        StdioFile::Remove(temporary.c_str());
        return false;
    }
    LogFileStreamLine("Recorder: Save to file %s", {QString::fromStdString(target)});
    return true;
}

bool RecVideoFile::BeginVideoShot(DevicePairCalibration* calibration)
{
    ReleaseStream();
    m_stream = std::make_unique<RecReadWriteVideoRef>(*this, calibration);
    m_stream->MakeFileName();
    // On failure the stream stays held until the next use, or ReleaseStream, drops it.
    if (!m_stream->OpenWrite(BiString(m_owner.mFilePath.c_str())))
        return false;
    return m_stream->WriteHeader();
}

bool RecVideoFile::AppendDeviceFrame(IRecDevice& device)
{
    return m_stream && m_stream->WriteNextDeviceFrame(device);
}

bool RecVideoFile::FinishVideoShot()
{
    if (!m_stream)
        return false;
    // The index needs the file still open, so it precedes CloseWrite. Its result is kept because
    // the stream is closed and released either way.
    const bool indexed = m_stream->WriteIndex();
    m_stream->CloseWrite();
    ReleaseStream();
    return indexed;
}

bool RecVideoFile::OpenVideoShot(DevicePairCalibration* calibration, const char* path)
{
    ReleaseStream();
    m_stream = std::make_unique<RecReadWriteVideoRef>(*this, calibration);
    return m_stream->OpenRead(BiString(path ? path : "")) && m_stream->ReadHeader() && m_stream->ReadIndex();
}

bool RecVideoFile::ReadDeviceFrame(const char* identifier, int frameIndex)
{
    return m_stream && m_stream->ReadDeviceFrame(BiString(identifier ? identifier : ""), frameIndex);
}

bool RecVideoFile::ReadFrame(int frameIndex)
{
    return m_stream && m_stream->ReadFrame(frameIndex);
}

bool RecVideoFile::EndVideoShotReading()
{
    if (!m_stream)
        return false;
    m_stream->CloseRead();
    ReleaseStream();
    return true;
}

bool RecVideoFile::ReadIndexCounts(BiStream& stream)
{
    return m_owner.ReadTimelineCounts(stream) && m_owner.ReadAllTimes(&stream);
}

// Counts, then times: ReadIndexCounts reads them in this same order, so the two must change
// together.
bool RecVideoFile::WriteIndexCounts(BiStream& stream)
{
    return m_owner.WriteTimelineCounts(stream) && m_owner.WriteTimes(stream);
}

bool RecVideoFile::ReadFrameRecord(BiStream& stream, int frameIndex, int deviceIndex)
{
    std::int32_t device = 0;
    std::int32_t frame = 0;
    if (!stream.ReadInt32(device) || !stream.ReadInt32(frame))
        return false;
    // Both numbers count from zero and are checked before the frame set is read, so a mismatched
    // record adds nothing to a timeline.
    if (device != deviceIndex || frame != frameIndex || device < 0 || device >= m_owner.GetTimelineCount()
        || frame < 0 || frame >= m_owner.GetTimeline(device).mFramesCount) {
        LogFileStreamError("The frame %d of device %d is not where the index puts frame %d of device %d",
                           {QString::number(frame), QString::number(device), QString::number(frameIndex),
                            QString::number(deviceIndex)});
        return false;
    }
    return m_owner.GetTimeline(device).ReadFrameSet(stream);
}

bool RecVideoFile::WriteFrameRecord(BiStream& stream, int frameIndex, int deviceIndex)
{
    return m_owner.WriteFrameRecord(stream, frameIndex, deviceIndex);
}

bool RecVideoFile::WriteFirstFrameRecord(BiStream& stream, int frameIndex, int deviceIndex)
{
    // Takes set 0 whatever frameIndex says. In a video shot the timeline is emptied after each
    // write, so a device's sixth frame sits at place 0 but is stored as frame 5. Without a set,
    // nothing is written.
    const RecFrameSet* first = m_owner.GetFrameSet(deviceIndex, 0);
    if (!first)
        return false;
    return stream.WriteInt32(deviceIndex) && stream.WriteInt32(frameIndex) && first->Write(stream);
}

// Rewrites a video buffer (device blocks in arrival order) into a file with
// one record per device for every time step.
#include "Sources/Utils/FileStream/RecVideoStream.h"

#include "Sources/Utils/FileStream/FileStreamLog.h"

#include "recorder/RecVideo.h"
#include "Sources/Utils/BinaryStreams/StdioFile.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QElapsedTimer>

namespace {

constexpr int kSlotMs = 33;

// step counts from 0 and the label from 1: step 0 of 4 shows "1 / 4" at 0.0 and the last step
// shows 0.75. A count of zero gives 0 instead of a division by zero.
void ShowStep(int step, int steps)
{
    const QByteArray label = QStringLiteral("Current frame: %1 / %2").arg(step + 1).arg(steps).toUtf8();
    LogHub::Progress(steps > 0 ? static_cast<float>(step) / static_cast<float>(steps) : 0.0f, label.constData());
}

} // namespace

bool RecVideoStream::Postprocess(RecVideo& video, bool alignByTime)
{
    if (video.mFilePath.empty()) {
        LogFileStreamError("Video object has no file name");
        return false;
    }
    const std::string buffer = video.mFilePath;
    // The suffix goes before the extension: "take.3dvideo" becomes "take_final.3dvideo". The new
    // path still contains "3dvideo", so it keeps the 8-byte trailer position and the companion
    // index.
    const std::size_t extension = buffer.find(".3dvideo");
    if (extension == std::string::npos)
        return false;
    LogFileStreamLine("Start postprocessing");
    const std::string final = buffer.substr(0, extension) + "_final" + buffer.substr(extension);

    if (!OpenRead(buffer, video)) {
        return false;
    }
    // Frames are fetched through the companion index, so entries left from earlier use are dropped
    // and the buffer's own are loaded before anything is copied.
    ClearEntries();
    if (!LoadEntries() || !OpenWrite(final, video)) {
        CloseRead();
        return false;
    }
    if (!video.WriteHeader(m_write) || !m_write.Flush()) {
        CloseRead();
        CloseWrite();
        StdioFile::Remove(final.c_str());
        return false;
    }
    video.StoreDataStart(m_write);

    // The new entries are gathered in a separate object, because ReadFrameAt still needs this
    // object's entries to find frames in the buffer.
    RecAdditionalFile newIndex;
    newIndex.SetFileName((final + "_additional").c_str());
    newIndex.SetDeviceCount(static_cast<int>(video.mDeviceInfos.size()));
    RecFrameSet carrier;
    QElapsedTimer timer;
    timer.start();
    LogHub::Progress(0.0f, "Video postprocessing");

    const int devices = video.GetTimelineCount();
    std::int32_t sequence = 0;
    bool written = true;
    // A frame that cannot be read becomes a missing-frame record, so every
    // step keeps one record per device.
    auto copyFrame = [&](int device, int from, int step) {
        // Taken before the record is written, so that the index entry points at its start.
        const std::int64_t before = m_write.Tell64();
        carrier = RecFrameSet();
        // A negative source means no frame for this step. Once a missing-frame record fails,
        // written stays false, which later keeps the index from being written.
        if (from < 0 || !ReadFrameAt(video, device, from, carrier) || !WriteFrame(video, device, step, carrier))
            written = WriteMissingFrame(video, device, step) && written;
        // Entries are numbered across devices: with 2 devices, device 1 of step 3 gets 3 * 2 + 1 =
        // 7.
        newIndex.AddEntry(sequence++, device, step, before);
    };

    // A single device has nothing to be aligned with, so it is copied by index even when
    // alignByTime is set.
    if (alignByTime && devices > 1) {
        const int steps = video.GetRecordedFrameLimit(true);
        std::vector<std::vector<std::int32_t>> oldTimes;
        for (RecTimeline& timeline : video.mTimeLines)
            oldTimes.push_back(timeline.mTimes);
        std::vector<std::vector<std::int32_t>> newTimes(static_cast<std::size_t>(devices));
        // Frames are looked up in the recorded times before the counts change.
        std::vector<std::vector<int>> sources(static_cast<std::size_t>(devices));
        // Step s stands for the time 33 * (s + 1) ms, so the first three steps look for frames at
        // 33, 66 and 99 ms.
        for (int s = 0; s < steps; ++s)
            for (int i = 0; i < devices; ++i)
                sources[static_cast<std::size_t>(i)].push_back(video.FindFrameAtTime(kSlotMs * (s + 1), i, 0));
        video.SetFramesCount(steps);
        video.mRecordSizes.clear();
        for (int s = 0; s < steps; ++s) {
            ShowStep(s, steps);
            for (int i = 0; i < devices; ++i) {
                copyFrame(i, sources[static_cast<std::size_t>(i)][static_cast<std::size_t>(s)], s);
                newTimes[static_cast<std::size_t>(i)].push_back(kSlotMs * (s + 1));
            }
        }
        for (int i = 0; i < devices; ++i)
            video.GetTimeline(i).mTimes = newTimes[static_cast<std::size_t>(i)];
    } else {
        const int steps = devices > 0 ? video.GetRecordedFrameLimit(false) : 0;
        // Each device must supply a time for the same steps, so longer timelines lose their tail:
        // with 100 steps, one of 120 times drops the last 20.
        for (RecTimeline& timeline : video.mTimeLines)
            if (static_cast<int>(timeline.mTimes.size()) > steps)
                timeline.mTimes.resize(static_cast<std::size_t>(steps));
        video.SetFramesCount(steps);
        video.mRecordSizes.clear();
        for (int s = 0; s < steps; ++s) {
            ShowStep(s, steps);
            for (int i = 0; i < devices; ++i)
                copyFrame(i, s, s);
        }
    }

    // Only now, with the last frame read, may the new entries replace the buffer's.
    CopyFrom(newIndex);
    LogHub::Progress(1.0f, nullptr);
    const bool indexed = written && WriteIndex(video) && m_write.Close();
    m_writeOpen = false;
    // The buffer is closed before it gets replaced, since Windows normally refuses to rename over
    // an open file.
    CloseRead();
    if (!indexed) {
        StdioFile::Remove(final.c_str());
        StdioFile::Remove((final + "_additional").c_str());
        SetFileName((buffer + "_additional").c_str());
        return false;
    }
    // Renaming over the buffer replaces it in one step; until then the
    // buffer stays whole.
    if (!StdioFile::Rename(final.c_str(), buffer.c_str())) {
        LogFileStreamError("Can not rename file while postprocessing");
        return false;
    }
    if (!StdioFile::Rename((final + "_additional").c_str(), (buffer + "_additional").c_str())) {
        // The old companion no longer describes the file; the step reader
        // and the scanning reader still work without one.
        StdioFile::Remove((buffer + "_additional").c_str());
        LogFileStreamError("Can not rename file while postprocessing");
        return false;
    }
    SetFileName((buffer + "_additional").c_str());
    LogFileStreamLine("Postprocessing finished in %d seconds", {QString::number(timer.elapsed() / 1000)});
    return true;
}

#pragma once

#include "recorder/RecTimeline.h"

#include "Sources/Device/RecDeviceInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BiStream;
class IRecDevice;
class RecScene;
class RecVideoStream;

// A multi-device recording in memory: entry i of mDeviceInfos describes the
// device of timeline i. Each capture step appends one frame set and one time
// to every timeline, so recorded timelines have equal frame counts.
class RecVideo
{
public:
    std::int32_t mDataStart = 0;
    std::int64_t mIndexPosition = 0;
    std::string mFilePath;
    std::vector<RecTimeline> mTimeLines;
    std::vector<RecFrameSet> mComposition;
    std::vector<RecDeviceInfo> mDeviceInfos;
    std::vector<std::int32_t> mRecordSizes;
    std::unique_ptr<std::vector<std::uint8_t>> mSegmentationData = std::make_unique<std::vector<std::uint8_t>>();

    void SetDevices(const std::vector<IRecDevice*>& devices);
    void Clear();
    int FindDeviceIndex(const std::string& identifier) const;
    int FindDeviceInfoIndex(const RecDeviceInfo& info) const;
    const RecDeviceInfo& GetDeviceInfo(int i) const { return mDeviceInfos[static_cast<std::size_t>(i)]; }
    RecTimeline& GetTimeline(int i) { return mTimeLines[static_cast<std::size_t>(i)]; }
    const RecTimeline& GetTimeline(int i) const { return mTimeLines[static_cast<std::size_t>(i)]; }
    int GetTimelineCount() const { return static_cast<int>(mTimeLines.size()); }
    RecFrameSet* GetFrameSet(int timeline, int frame) const;
    void ClearDeviceTimeline(const RecDeviceInfo& info);
    void ClearAllTimelines();
    bool RemoveLastFrame();

    bool AddEmptyFrame(IRecDevice& device, std::int32_t time);
    bool AddFrameFromDevice(IRecDevice& device, std::int32_t time);
    bool UpdateLastColorFromDevice(IRecDevice& device);
    bool UpdateLastDepthFromDevice(IRecDevice& device);
    bool ClearLastFrameParts(int kind);
    bool IsLastFrameComplete(int kind) const;

    RecFrameSet* GetFirstDepthFrameSet() const;
    int GetMaxFrameSetCount() const;
    int GetMaxFramesCount() const;
    int GetDeviceFramesCount(IRecDevice& device) const;
    // byTime: the last frame's time in 33 ms slots; else the fewest frames.
    int GetFrameLimit(bool byTime) const;
    int GetRecordedFrameLimit(bool byTime) const;
    // The frame of the timeline shown in the 33 ms slot ending at time; -1
    // when none, 0 for a timeline index out of range.
    int FindFrameAtTime(std::int32_t time, int timeline, int start) const;
    std::int64_t GetTotalBytes() const;

    void SetFilePath(const char* text);
    bool SetSourceFile(const char* path);
    void SetFramesCount(std::int32_t n);
    void ExportToPng(const char* prefix) const;
    // Copies frames first .. first + count - 1 of every timeline holding
    // depth at first into target, with time 0.
    bool CopyFramesTo(int first, int count, RecVideo& target) const;

    // Records of the recording files. Counts the stream cannot hold are
    // refused before anything is allocated.
    // Version word, device count, device records (identifier and kind).
    bool WriteHeader(BiStream& stream) const;
    // Also loads each device's depth-distortion maps; "Couldn't read
    // version" / "Wrong file version: %d" for a foreign file.
    bool ReadHeader(BiStream& stream);
    bool ReadSequential(BiStream& stream);
    bool WriteTimelineCounts(BiStream& stream) const;
    bool WriteTimes(BiStream& stream) const;
    bool WriteRecordSizes(BiStream& stream) const;
    // Frame record: device index, frame index, frame set of that frame.
    bool WriteFrameRecord(BiStream& stream, int frameIndex, int deviceIndex) const;
    // Reads a frame record into the timeline it names, accepted when its
    // frame index is below the frame sets that timeline already holds.
    bool ReadRecordOfDevice(BiStream& stream, int& frameIndex, int& deviceIndex);
    void PrintShotsInfo() const;
    // Timeline count, then each mFramesCount, read at the stream's position.
    bool ReadTimelineCounts(BiStream& stream);
    // Device block: index, number, every frame set of the timeline.
    bool WriteDeviceBlock(BiStream& stream, int deviceIndex, int number) const;
    bool WriteAllDeviceBlocks(BiStream& stream) const;
    bool WriteDeviceBlocksAt(BiStream& stream, int number) const;
    bool WriteTimesBetween(BiStream& stream, int first, int last) const;
    // Scans the sized records from the data start for frame number of
    // every device; see RecVideoStream.
    bool ReadFrameAt(BiStream& stream, int number);

    bool ReadAllTimes(BiStream* stream);
    bool ReadTimesFromEnd(BiStream* stream, int frames);
    void StoreDataStart(BiStream& stream);
    void StoreIndexPosition(BiStream& stream);

    // The per-timeline median frame sets; dropFrames frees the timelines.
    bool MakeComposition(bool dropFrames);
    RecFrameSet& GetCompositionFrameSet(int i) { return mComposition[static_cast<std::size_t>(i)]; }
    bool CleanupComposition(int borderWidth, float density);
    void ExportCompositionToPng(const char* prefix) const;

    // Post-processing, defined in recorder/Filters (link recorder_Filters).
    // Each depth filter rewrites the depth parts of frames first .. last of
    // every timeline in place; false, nothing changed, for a video without
    // timelines or a range outside the smallest frame-set count.
    bool BilateralFilter(int radius, int first, int last);
    // Frames are rewritten as the filter advances: the window of frame i
    // holds the filtered frames before i of the same task.
    bool TemporalMedianFilter(int window, int first, int last);
    bool SpatialMedianFilter(int radius, int first, int last);
    bool OutlineDepthFilter(int borderWidth, float density, int first, int last);
    // Scene frame i belongs to timeline i; maxDistance in the point units.
    bool CutFilter(const RecScene& scene, float maxDistance, int first, int last);
    // Frame set 0 of every timeline is the current frame frameIndex of the
    // file; its depth becomes the median of the file's frames around it.
    bool TemporalMedianFilterFromStream(int window, int frameIndex, RecVideoStream& stream);
    void MirrorFrame(int timeline, int frame);
    void MirrorDeviceFrames(int timeline);
    void MirrorKinectFrames();
    void MirrorLastFrame(int timeline);
    void MirrorLastKinectFrames();
    // Clears the background's depth in every composition entry against the
    // background video's composition, which is rebuilt first.
    bool ExtractBackground(RecVideo& background);
};

#pragma once

#include "recorder/RecFrameData.h"

#include <cstdint>
#include <memory>
#include <vector>

class BiStream;
class IRecDevice;
class RecFrame;

// One device's recording: a capture time (ms) and a frame set per frame.
// mFramesCount is the number of frames in the recording, which exceeds the
// frame sets held when frames are read from the file on demand.
class RecTimeline
{
public:
    std::vector<std::int32_t> mTimes;
    std::vector<std::unique_ptr<RecFrameSet>> mFrameSets;
    std::int32_t mFramesCount = 0;

    int FrameSetCount() const { return static_cast<int>(mFrameSets.size()); }
    RecFrameSet* GetFrameSet(int i) const { return mFrameSets[static_cast<std::size_t>(i)].get(); }
    void Clear();
    // Deletes the frame sets only; times and the frame count stay.
    void ClearFrameSets();

    void AddEmptyFrameSet(std::int32_t time);
    void AddFromDevice(IRecDevice& device, std::int32_t time);
    void AddFrames(RecFrame* colour, RecFrame* depth, RecFrame* pointCloud, std::int32_t time);
    void AddCopy(const RecFrameSet& frameSet, std::int32_t time);
    void UpdateLastColorFromDevice(IRecDevice& device);
    void UpdateLastDepthFromDevice(IRecDevice& device);
    // kind 0 both, 1 colour, 2 depth.
    bool ClearLastFrameParts(int kind);
    bool IsLastFrameComplete(int kind) const;
    std::int64_t GetTotalBytes() const;
    void ExportToPng(const char* name) const;

    // The per-pixel median of the depth frames with the latest colour and
    // point image; false for an empty timeline or a null out.
    bool MakeMedianComposition(RecFrameSet* out) const;
    // Share of zero samples in the median depth; 1.0 without one.
    float GetInvalidDepthRatio() const;

    // Stream records; each stops at the first failed call. Counts the
    // stream cannot hold are refused before anything is allocated.
    bool Read(BiStream& stream);
    bool Write(BiStream& stream) const;
    bool ReadFramesCount(BiStream& stream);
    bool WriteFramesCount(BiStream& stream) const;
    bool ReadTimes(BiStream& stream);
    bool WriteTimes(BiStream& stream) const;
    bool WriteTimesRange(BiStream& stream, int first, int last) const;
    bool ReadFrameSet(BiStream& stream);
    bool WriteFrameSet(BiStream& stream, int index) const;
    bool WriteFrameSets(BiStream& stream) const;
};

#pragma once

#include "Sources/Utils/FileStream/RecAdditionalFile.h"

#include "Sources/Utils/BinaryStreams/BiReadFileStream.h"
#include "Sources/Utils/BinaryStreams/BiWriteFileStream.h"

#include <cstdint>
#include <string>
#include <vector>

class DevicePairCalibration;
class RecDeviceInfo;
class RecFrameSet;
class RecVideo;

// Recordings in the sized-record layout: header, records back to back from
// the data start, then the index (counts, times, the byte size of every
// record) and a trailer with the index position (8 bytes when the path
// contains "3dvideo", else 4). Files of "3dvideo" paths carry the companion
// index of the base class. One thread at a time.
class RecVideoStream : public RecAdditionalFile
{
public:
    RecVideoStream() = default;
    ~RecVideoStream() override;
    RecVideoStream(const RecVideoStream&) = delete;
    RecVideoStream& operator=(const RecVideoStream&) = delete;

    bool OpenRead(const std::string& path, RecVideo& video);
    bool OpenWrite(const std::string& path, RecVideo& video);
    void CloseRead();
    void CloseWrite();
    static void MakeShotName(RecVideo& video);
    static void MakeVideoName(RecVideo& video);

    bool WriteHeader(RecVideo& video, const DevicePairCalibration* calibration);
    bool WriteCalibration(const DevicePairCalibration& calibration);
    bool ReadHeader(RecVideo& video, DevicePairCalibration* calibration);
    bool ReadCalibration(DevicePairCalibration& calibration);
    bool WriteIndex(RecVideo& video);
    bool ReadIndex(RecVideo& video);
    bool ReadRecordSizes(RecVideo& video, int n);
    bool ReadTimesFromEnd(RecVideo& video, int n);

    bool WriteDeviceFrames(RecVideo& video, const RecDeviceInfo& device);
    bool WriteDeviceBlock(RecVideo& video, const RecDeviceInfo& device);
    bool WriteFrame(RecVideo& video, int deviceIndex, int frameIndex, const RecFrameSet& frameSet);
    bool WriteMissingFrame(RecVideo& video, int deviceIndex, int frameIndex);
    static bool SaveVideo(RecVideo& video, const DevicePairCalibration* calibration);

    bool MoveCursorTo(RecVideo& video, int step);
    void ResetCursor(RecVideo& video);
    int StepBack(RecVideo& video);
    // The frame number of the step read (0 on failure).
    int ReadNextStep(RecVideo& video);
    bool ReadNextFrame(RecVideo& video, bool clearFirst);
    bool ReadPreviousFrame(RecVideo& video);
    bool ScanForFrame(RecVideo& video, int deviceIndex, int frameIndex, RecFrameSet& frameSet);
    // One seek through the companion index; refuses a record of another
    // device or frame.
    bool ReadFrameAt(RecVideo& video, int deviceIndex, int frameIndex, RecFrameSet& frameSet);
    bool MoveWriteCursorTo(RecVideo& video, int step);
    void ResetWriteCursor(RecVideo& video);

    // Rewrites the buffer file of the video step by step (by 33 ms slots or
    // by index) and puts the result in its place.
    bool Postprocess(RecVideo& video, bool alignByTime);

    int Cursor() const { return m_cursor; }
    bool IsReadOpen() const { return m_readOpen; }
    bool IsWriteOpen() const { return m_writeOpen; }

private:
    // Data start plus the sizes of the first step x T records; -1 when the
    // sizes do not reach that far.
    std::int64_t StepPosition(const RecVideo& video, int step) const;
    bool WriteStepRecord(RecVideo& video, int deviceIndex, std::int32_t number, const RecFrameSet* frameSet);
    std::int64_t ReadPosition() const;

    bool m_readOpen = false;
    bool m_writeOpen = false;
    BiReadFileStream m_read;
    BiWriteFileStream m_write;
    std::int32_t m_cursor = 0;
    std::vector<std::int32_t> m_deviceCursors;
};

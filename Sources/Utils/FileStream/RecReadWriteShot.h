#pragma once

#include "Sources/Utils/FileStream/InterfaceReadWriteStream.h"

#include "Sources/Utils/BinaryStreams/BiReadFileStream.h"
#include "Sources/Utils/BinaryStreams/BiWriteFileStream.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class BiStream;
class DevicePairCalibration;
class RecDeviceInfo;
class RecVideo;
class RecVideoFile;

// Shot files ("Shots\<stamp>.rbv"): header, frame records from the frames
// start, then the index (counts, times, per-device offset table) whose
// position is stored at frames start - 8. At most one of the read and the
// write file is open.
class RecReadWriteShot : public InterfaceReadWriteStream
{
public:
    RecReadWriteShot(RecVideoFile& file, DevicePairCalibration* calibration);
    ~RecReadWriteShot() override;

    bool OpenRead(const BiString& name) override;
    bool OpenWrite(const BiString& name) override;
    void MakeFileName() override;
    void CloseRead() override;
    void CloseWrite() override;
    bool ReadHeader() override;
    bool WriteHeader() override;
    bool ReadIndex() override;
    bool WriteIndex() override;
    bool ReadFrame(int frameIndex) override;
    bool ReadDeviceFrame(BiString identifier, int frameIndex) override;
    bool WriteNextDeviceFrame(IRecDevice& device) override;
    bool BeginRead() override;
    bool WriteDeviceFrames(IRecDevice& device) override;
    // Every frame set the recording holds for that device, also when no
    // live device stands behind it.
    bool WriteDeviceFrames(const RecDeviceInfo& info);

    virtual void Seek(BiStream& stream, std::int64_t position);
    virtual bool CheckReadOpen();
    virtual bool CheckWriteOpen();
    virtual bool ReadOffsetTable();
    virtual bool WriteOffsetTable();

    // Closes the write file; false when its last bytes could not be written.
    bool FinishWrite();

    const BiString& FileName() const { return m_fileName; }
    std::int64_t FramesStart() const { return m_framesStart; }
    std::int64_t IndexOffset() const { return m_indexOffset; }
    const std::map<std::string, std::vector<std::int64_t>>& OffsetTable() const { return m_offsets; }

protected:
    // Stored name for folder + "\" + stamp + extension, with "_1", "_2", ...
    // when a file of that second already exists.
    void MakeUniqueName(const char* folder, const char* extension, const char* createdLine);
    void Reset();
    // One frame record through the write buffer; its position enters the
    // offset table and its size the frames total. first: the timeline's
    // first frame set under frameIndex.
    bool WriteRecord(int deviceIndex, int frameIndex, bool first);
    bool ReadRecordAt(int deviceIndex, const std::string& identifier, int frameIndex);

    RecVideo& m_video;
    RecVideoFile& m_file;
    DevicePairCalibration* m_calibration;
    BiReadFileStream m_read;
    BiWriteFileStream m_write;
    BiString m_fileName;
    bool m_readOpen = false;
    bool m_writeOpen = false;
    bool m_firstWrite = true;
    std::int64_t m_framesStart = 0;
    std::int64_t m_framesTotal = 0;
    std::int64_t m_indexOffset = 0;
    std::vector<std::int32_t> m_cursors;
    std::map<std::string, std::vector<std::int64_t>> m_offsets;
};

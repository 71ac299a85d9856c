#pragma once

#include <memory>

class BiStream;
class DevicePairCalibration;
class IRecDevice;
class InterfaceReadWriteStream;
class RecVideo;

// Loads and saves one recording as a shot file, and writes or reads it as a
// video shot. Holds at most one stream; starting a use ends the previous
// one (its file closes without an index).
// Whether no two devices of the recording share an identifier: the shot
// files find each device's frames by it.
bool HasDistinctIdentifiers(const RecVideo& video);

class RecVideoFile
{
public:
    explicit RecVideoFile(RecVideo& owner);
    ~RecVideoFile();
    RecVideoFile(const RecVideoFile&) = delete;
    RecVideoFile& operator=(const RecVideoFile&) = delete;

    RecVideo& Owner() { return m_owner; }

    bool LoadFromFile(DevicePairCalibration* calibration, const char* path);
    // An empty path lets the stream choose "Shots\<stamp>.rbv". The file is
    // written under a temporary name and renamed when complete.
    bool SaveToFile(DevicePairCalibration* calibration, const char* path);
    bool BeginVideoShot(DevicePairCalibration* calibration);
    bool AppendDeviceFrame(IRecDevice& device);
    bool FinishVideoShot();
    bool OpenVideoShot(DevicePairCalibration* calibration, const char* path);
    bool ReadDeviceFrame(const char* identifier, int frameIndex);
    bool ReadFrame(int frameIndex);
    bool EndVideoShotReading();
    void ReleaseStream();
    InterfaceReadWriteStream* Stream() { return m_stream.get(); }

    // Records the streams use. Counts the stream cannot hold are refused.
    bool ReadIndexCounts(BiStream& stream);
    bool WriteIndexCounts(BiStream& stream);
    // Appends the frame set of the record to the device's timeline; false
    // when the record names another device or frame than the one asked for,
    // which only a damaged offset table points at.
    bool ReadFrameRecord(BiStream& stream, int frameIndex, int deviceIndex);
    bool WriteFrameRecord(BiStream& stream, int frameIndex, int deviceIndex);
    bool WriteFirstFrameRecord(BiStream& stream, int frameIndex, int deviceIndex);

private:
    RecVideo& m_owner;
    std::unique_ptr<InterfaceReadWriteStream> m_stream;
};

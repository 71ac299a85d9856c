/*
 * Builds frame parts from literal samples and provides a device whose streams a test fills by
 * hand. The part builders describe the format first and then assign the bytes with it; the
 * resolution and the amount of data are given separately, so a test can make them disagree on
 * purpose. The device owns one frame per stream and hands out plain pointers to them, while its
 * public members let a test switch streams on and count requests.
 */
#pragma once

#include "recorder/RecFrameData.h"

#include "Sources/Device/IRecDeviceImpl.h"
#include "Sources/Device/RecFrame.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace recordertest {

// Field of view in radians, as the tests pass half of it straight to tan.
constexpr double kHfov = 1.0;
constexpr double kVfov = 0.8;

// A depth part of w x h samples with the attributes the conversion needs
// (depth range 0..10000).
inline RecFrameData DepthPart(const std::string& id, int w, int h, const std::vector<std::uint16_t>& samples)
{
    RecFrameInfo info;
    info.Init(id, w, h, RecFrameInfo::Depth16, RecFrameInfo::DepthStream);
    info.SetAttribute("DEPTH_HORIZONTAL_FOV", kHfov);
    info.SetAttribute("DEPTH_VERTICAL_FOV", kVfov);
    info.SetAttribute("MIN_DEPTH", 0);
    // A raw sample divided by this gives the depth, so 5000 becomes 0.5. A test may overwrite it
    // for samples in another unit.
    info.SetAttribute("MAX_DEPTH", 10000);
    RecFrameData part;
    part.Assign(samples.data(), static_cast<int>(samples.size() * 2), info);
    return part;
}

// Sets none of the attributes that DepthPart adds. The stream follows from the pixel type: Depth16
// is filed as depth and everything else as colour, which also holds for 16-bit samples meant as
// the colour part.
inline RecFrameData Part(const std::string& id, int w, int h, std::int32_t pixelType, const std::vector<std::uint8_t>& bytes)
{
    RecFrameInfo info;
    info.Init(id, w, h, pixelType,
              pixelType == RecFrameInfo::Depth16 ? RecFrameInfo::DepthStream : RecFrameInfo::ColorStream);
    RecFrameData part;
    part.Assign(bytes.data(), static_cast<int>(bytes.size()), info);
    return part;
}

inline RecFrameData Grey16Part(const std::string& id, int w, int h, const std::vector<std::uint16_t>& samples)
{
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return Part(id, w, h, RecFrameInfo::Depth16, bytes);
}

// Counts in samples, not bytes, and does no range check, so the index must be below half the byte
// count. The copy avoids reading a byte buffer through a wider pointer type.
inline std::uint16_t SampleAt(const RecFrameData& part, int index)
{
    std::uint16_t v;
    std::memcpy(&v, &part.bytes[static_cast<std::size_t>(index) * 2], 2);
    return v;
}

// A device whose frames are filled by the test, streams chosen by the test.
class StreamDevice : public IRecDeviceImpl
{
public:
    explicit StreamDevice(const std::string& id)
        : m_info(id, RecDeviceInfo::DeviceType::Sensor)
    {
        // All streams get a 2 x 1 frame with a format but no data; a test fills those it needs.
        for (int type : {InfraredStream, ColorStream, DepthStream, PointCloudStream}) {
            RecFrameInfo info;
            info.Init(id, 2, 1, type == DepthStream ? RecFrameInfo::Depth16 : RecFrameInfo::Rgb24,
                      type == DepthStream ? RecFrameInfo::DepthStream : RecFrameInfo::ColorStream);
            m_frames[type] = std::make_unique<RecFrame>();
            // The device is passed on while still being constructed; m_info is already initialised
            // at this point.
            m_frames[type]->SetFormat(this, info);
        }
    }

    // Stores bytes into the stream's frame (empty clears it).
    void Put(int type, std::vector<std::uint8_t> bytes)
    {
        // The type must be one of the four made in the constructor, as operator[] would add a null
        // frame for another. The size is not checked against the format.
        m_frames[type]->SetData(bytes.data(), static_cast<int>(bytes.size()));
    }
    // Public so that a test can set the running streams directly.
    std::set<int> started;
    int nextFrameRequests = 0;

    // Answers whether or not the stream is started, as does GetDepthFrame.
    RecFrame* GetColorFrame() override { return m_frames[ColorStream].get(); }
    RecFrame* GetDepthFrame() override { return m_frames[DepthStream].get(); }
    int GetColorResolution() override { return 0; }
    const RecDeviceInfo* GetDeviceInfo() const override { return &m_info; }
    RecDeviceInfo* GetDeviceInfo() override { return &m_info; }
    bool StartListen() override { return true; }
    bool EndListen() override { return true; }
    bool IsListening() override { return false; }
    RecFrame* GetFrame(int type) override
    {
        const auto found = m_frames.find(type);
        return found == m_frames.end() ? nullptr : found->second.get();
    }
    // True only if the stream was not running yet; StopStream likewise returns true only if it
    // was.
    bool StartStream(int type) override { return started.insert(type).second; }
    bool IsStreamStarted(int type) override { return started.count(type) != 0; }
    bool StopStream(int type) override { return started.erase(type) != 0; }
    void SetEmitterEnabled(bool) override {}
    bool IsEmitterEnabled() override { return false; }
    void SetEmitterAllowed(bool) override {}
    bool IsEmitterAllowed() override { return false; }
    void RequestNextFrame() override { ++nextFrameRequests; }
    bool SetParameter(int, int) override { return false; }
    bool SetParameterTransient(int, int) override { return false; }
    void GetIntrinsic(int, float*) override {}
    int GetParameter(int) override { return 0; }
    void SaveIntrinsicsToConfig() override {}
    bool IsDistortionCorrectionOn() override { return false; }

protected:
    bool OpenImpl(bool, bool, int) override { return true; }
    void CloseImpl() override {}

private:
    RecDeviceInfo m_info;
    // Owns the frames, so the pointers handed out are valid as long as the device lives.
    std::map<int, std::unique_ptr<RecFrame>> m_frames;
};

} // namespace recordertest

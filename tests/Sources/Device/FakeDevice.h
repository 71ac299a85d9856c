#pragma once

#include "Sources/Device/IRecDeviceImpl.h"
#include "Sources/Device/RecFrame.h"

#include <atomic>
#include <string>

namespace velmoratest {

// A scriptable device: counts the calls the device layer makes, answers
// OpenImpl with openResult, owns a colour and a depth frame.
class FakeDevice : public IRecDeviceImpl
{
public:
    FakeDevice(const std::string& identifier, std::int32_t kind, const std::string& model = std::string())
        : m_info(identifier, kind)
    {
        m_info.SetModelName(model);
        RecFrameInfo colour;
        colour.Init(identifier, 4, 2, RecFrameInfo::Rgb24, RecFrameInfo::ColorStream);
        m_color.SetFormat(this, colour);
        RecFrameInfo depth;
        depth.Init(identifier, 4, 2, RecFrameInfo::Depth16, RecFrameInfo::DepthStream);
        m_depth.SetFormat(this, depth);
    }

    std::atomic<bool> openResult{true};
    std::atomic<int> openCalls{0};
    std::atomic<int> closeCalls{0};
    std::atomic<int> startListenCalls{0};
    std::atomic<int> endListenCalls{0};
    std::atomic<int> clearListeningCalls{0};
    std::atomic<bool> listening{false};
    int lastColorResolution = -1;

    bool StartListen() override
    {
        ++startListenCalls;
        listening = true;
        return true;
    }
    bool EndListen() override
    {
        ++endListenCalls;
        listening = false;
        return true;
    }
    RecFrame* GetColorFrame() override { return &m_color; }
    RecFrame* GetDepthFrame() override { return &m_depth; }
    int GetColorResolution() override { return m_colorResolution; }
    const RecDeviceInfo* GetDeviceInfo() const override { return &m_info; }
    RecDeviceInfo* GetDeviceInfo() override { return &m_info; }
    bool IsListening() override { return listening; }
    RecFrame* GetFrame(int type) override
    {
        if (type == ColorStream)
            return &m_color;
        if (type == DepthStream)
            return &m_depth;
        return nullptr;
    }
    bool StartStream(int) override { return true; }
    bool IsStreamStarted(int) override { return false; }
    bool StopStream(int) override { return true; }
    void SetEmitterEnabled(bool) override {}
    bool IsEmitterEnabled() override { return false; }
    void SetEmitterAllowed(bool) override {}
    bool IsEmitterAllowed() override { return false; }
    void RequestNextFrame() override {}
    bool SetParameter(int, int) override { return false; }
    bool SetParameterTransient(int, int) override { return false; }
    void GetIntrinsic(int, float*) override {}
    int GetParameter(int) override { return 0; }
    void SaveIntrinsicsToConfig() override {}
    bool IsDistortionCorrectionOn() override { return false; }
    void ClearListeningFlag() override
    {
        ++clearListeningCalls;
        listening = false;
    }

protected:
    bool OpenImpl(bool, bool, int colorResolution) override
    {
        ++openCalls;
        lastColorResolution = colorResolution;
        if (openResult)
            m_colorResolution = colorResolution;
        return openResult;
    }
    void CloseImpl() override { ++closeCalls; }

private:
    RecDeviceInfo m_info;
    RecFrame m_color;
    RecFrame m_depth;
    int m_colorResolution = 0;
};

} // namespace velmoratest

#pragma once

#include "Sources/Device/RecFrame.h"

#include <memory>

class DeviceUpdater;
class IRecDevice;

// Hears one stream (colour or depth) of a device for the device frame
// feeder. Registered on the device's frame while it lives; unregistered by
// its destruction, which waits for a delivery in progress on that frame.
class DeviceFrameListener : public RecFrame::INewDataListener
{
public:
    DeviceFrameListener(std::weak_ptr<IRecDevice> device, DeviceUpdater* owner, bool isDepth);
    ~DeviceFrameListener() override;
    DeviceFrameListener(const DeviceFrameListener&) = delete;
    DeviceFrameListener& operator=(const DeviceFrameListener&) = delete;

    void OnNewData(RecFrame* frame) override;

private:
    RecFrame* StreamFrame(IRecDevice& device) const;

    DeviceUpdater* m_owner;
    std::weak_ptr<IRecDevice> m_device;
    bool m_isDepth;
};

// Hears the complex frames (colour, depth and the colour-to-depth map
// together) of an Intel device or a recorded Intel stream.
class DeviceComplexFrameListener : public IComplexFrameListener
{
public:
    DeviceComplexFrameListener(std::weak_ptr<IRecDevice> device, DeviceUpdater* owner);
    ~DeviceComplexFrameListener();
    DeviceComplexFrameListener(const DeviceComplexFrameListener&) = delete;
    DeviceComplexFrameListener& operator=(const DeviceComplexFrameListener&) = delete;

    void OnComplexFrame(const ComplexFrame* frame) override;

private:
    DeviceUpdater* m_owner;
    std::weak_ptr<IRecDevice> m_device;
};

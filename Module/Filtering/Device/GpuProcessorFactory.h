#pragma once

#include "Module/Filtering/Device/OpenCLDevice.h"

#include <QString>

#include <memory>

namespace vexafilter {

class OpenCLQueue;

// The image processor and the colour processor of the viewer: each has its
// own command queue on the device start-up chose. The filters themselves
// join them with the filtering module.
class GpuImageProcessor
{
public:
    explicit GpuImageProcessor(std::shared_ptr<OpenCLQueue> queue);
    ~GpuImageProcessor();
    const OpenCLDeviceInfo& Device() const;

private:
    std::shared_ptr<OpenCLQueue> m_queue;
};

class GpuColorProcessor
{
public:
    explicit GpuColorProcessor(std::shared_ptr<OpenCLQueue> queue);
    ~GpuColorProcessor();
    const OpenCLDeviceInfo& Device() const;

private:
    std::shared_ptr<OpenCLQueue> m_queue;
};

// Makes the processors on the device SelectOpenCLDeviceByVendor kept.
class GpuProcessorFactory
{
public:
    // Empty when no device was selected or no context can be made there;
    // description tells which device was used or why none was.
    static std::shared_ptr<GpuProcessorFactory> Create(QString& description);

    ~GpuProcessorFactory();
    // Empty when the device has no room for another queue.
    std::shared_ptr<GpuImageProcessor> CreateImageProcessor();
    std::shared_ptr<GpuColorProcessor> CreateColorProcessor();

    // The device's context, shared by the factory and every queue.
    struct Context;

private:
    explicit GpuProcessorFactory(std::shared_ptr<Context> context);
    std::shared_ptr<OpenCLQueue> MakeQueue();

    std::shared_ptr<Context> m_context;
};

} // namespace vexafilter

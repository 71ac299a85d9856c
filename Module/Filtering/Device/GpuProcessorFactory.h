#pragma once

#include "Module/Filtering/Device/GpuProcessors.h"
#include "Module/Filtering/Device/OpenCLDevice.h"

#include <QString>

#include <memory>

namespace vexafilter {

class OpenCLQueue;
struct OpenCLContext;

// Makes the processors on the device of the build the start-up GPU check kept.
class GpuProcessorFactory
{
public:
    // Empty when no device was selected or no context can be made there;
    // description tells which device was used or why none was.
    static std::shared_ptr<GpuProcessorFactory> Create(QString& description);

    ~GpuProcessorFactory();
    // Empty when the device has no room for another queue.
    std::unique_ptr<ImageProcessorImp> CreateImageProcessor();
    std::unique_ptr<ColorProcessorImp> CreateColorProcessor();

private:
    explicit GpuProcessorFactory(std::shared_ptr<OpenCLContext> context);
    std::shared_ptr<OpenCLQueue> MakeQueue();

    std::shared_ptr<OpenCLContext> m_context;
};

} // namespace vexafilter

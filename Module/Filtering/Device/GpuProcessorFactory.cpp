#include "Module/Filtering/Device/GpuProcessorFactory.h"

#define CL_TARGET_OPENCL_VERSION 120
#include <CL/cl.h>

namespace vexafilter {

struct GpuProcessorFactory::Context
{
    OpenCLDeviceInfo device;
    cl_context context = nullptr;
    ~Context()
    {
        if (context)
            clReleaseContext(context);
    }
};

// A command queue that keeps its context alive.
class OpenCLQueue
{
public:
    OpenCLQueue(std::shared_ptr<GpuProcessorFactory::Context> context, cl_command_queue queue)
        : m_context(std::move(context))
        , m_queue(queue)
    {
    }
    ~OpenCLQueue() { clReleaseCommandQueue(m_queue); }
    OpenCLQueue(const OpenCLQueue&) = delete;
    OpenCLQueue& operator=(const OpenCLQueue&) = delete;

    const OpenCLDeviceInfo& Device() const;

private:
    std::shared_ptr<GpuProcessorFactory::Context> m_context;
    cl_command_queue m_queue;
};

const OpenCLDeviceInfo& OpenCLQueue::Device() const
{
    return m_context->device;
}

GpuImageProcessor::GpuImageProcessor(std::shared_ptr<OpenCLQueue> queue)
    : m_queue(std::move(queue))
{
}
GpuImageProcessor::~GpuImageProcessor() = default;
const OpenCLDeviceInfo& GpuImageProcessor::Device() const
{
    return m_queue->Device();
}

GpuColorProcessor::GpuColorProcessor(std::shared_ptr<OpenCLQueue> queue)
    : m_queue(std::move(queue))
{
}
GpuColorProcessor::~GpuColorProcessor() = default;
const OpenCLDeviceInfo& GpuColorProcessor::Device() const
{
    return m_queue->Device();
}

GpuProcessorFactory::GpuProcessorFactory(std::shared_ptr<Context> context)
    : m_context(std::move(context))
{
}

GpuProcessorFactory::~GpuProcessorFactory() = default;

std::shared_ptr<GpuProcessorFactory> GpuProcessorFactory::Create(QString& description)
{
    const std::optional<OpenCLDeviceInfo> device = SelectedOpenCLDevice();
    if (!device) {
        description = QStringLiteral("No OpenCL device was selected for image processing");
        return nullptr;
    }
    auto id = static_cast<cl_device_id>(device->device);
    cl_int error = CL_SUCCESS;
    cl_context context = clCreateContext(nullptr, 1, &id, nullptr, nullptr, &error);
    if (error != CL_SUCCESS || !context) {
        description = QStringLiteral("OpenCL context cannot be made on %1 (error %2)").arg(device->name).arg(error);
        return nullptr;
    }
    auto shared = std::make_shared<Context>();
    shared->device = *device;
    shared->context = context;
    description = QStringLiteral("Image processing on OpenCL device: %1 (%2, %3, driver %4)")
                      .arg(device->name, device->vendor, device->platformName, device->driverVersion);
    return std::shared_ptr<GpuProcessorFactory>(new GpuProcessorFactory(shared));
}

std::shared_ptr<OpenCLQueue> GpuProcessorFactory::MakeQueue()
{
    auto id = static_cast<cl_device_id>(m_context->device.device);
    cl_int error = CL_SUCCESS;
    cl_command_queue queue = clCreateCommandQueue(m_context->context, id, 0, &error);
    if (error != CL_SUCCESS || !queue)
        return nullptr;
    return std::make_shared<OpenCLQueue>(m_context, queue);
}

std::shared_ptr<GpuImageProcessor> GpuProcessorFactory::CreateImageProcessor()
{
    auto queue = MakeQueue();
    return queue ? std::make_shared<GpuImageProcessor>(queue) : nullptr;
}

std::shared_ptr<GpuColorProcessor> GpuProcessorFactory::CreateColorProcessor()
{
    auto queue = MakeQueue();
    return queue ? std::make_shared<GpuColorProcessor>(queue) : nullptr;
}

} // namespace vexafilter

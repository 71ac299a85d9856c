/*
 * Makes one OpenCL context on the device of the kept start-up build and hands out processors, each
 * with a command queue of its own. Create is the way in, since the constructor is private. The
 * factory and each queue share the context through a shared pointer, so a processor can outlive
 * the factory that made it.
 */
#include "Module/Filtering/Device/GpuProcessorFactory.h"

#include "Module/Filtering/Device/GpuCheck.h"
#include "Module/Filtering/Device/OpenCLQueue.h"

namespace vexafilter {

GpuProcessorFactory::GpuProcessorFactory(std::shared_ptr<OpenCLContext> context)
    : m_context(std::move(context))
{
}

GpuProcessorFactory::~GpuProcessorFactory() = default;

std::shared_ptr<GpuProcessorFactory> GpuProcessorFactory::Create(QString& description)
{
    BinaryBuildResult build;
    if (!CopySelectedBuild(build) || !build.device()) {
        description = QStringLiteral("No OpenCL device was selected for image processing");
        return nullptr;
    }
    cl_device_id id = build.device();
    const OpenCLDeviceInfo device = DescribeOpenCLDevice(id);
    cl_int error = CL_SUCCESS;
    cl_context context = clCreateContext(nullptr, 1, &id, nullptr, nullptr, &error);
    if (error != CL_SUCCESS || !context) {
        description = QStringLiteral("OpenCL context cannot be made on %1 (error %2)").arg(device.name).arg(error);
        return nullptr;
    }
    // The context gets its owner only after the checks above, so the failing path has nothing to
    // release. From here the last holder of the shared pointer releases it.
    auto shared = std::make_shared<OpenCLContext>();
    shared->device = device;
    shared->context = context;
    description = QStringLiteral("Image processing on OpenCL device: %1 (%2, %3, driver %4)")
                      .arg(device.name, device.vendor, device.platformName, device.driverVersion);
    // Plain new, because std::make_shared cannot reach the private constructor.
    return std::shared_ptr<GpuProcessorFactory>(new GpuProcessorFactory(shared));
}

std::shared_ptr<OpenCLQueue> GpuProcessorFactory::MakeQueue()
{
    auto id = static_cast<cl_device_id>(m_context->device.device);
    cl_int error = CL_SUCCESS;
    // Properties of 0 give an in-order queue, which the processors' enqueue-then-read sequence
    // relies on.
    cl_command_queue queue = clCreateCommandQueue(m_context->context, id, 0, &error);
    // A null queue must stop here: the OpenCLQueue destructor releases its handle without a check.
    if (error != CL_SUCCESS || !queue)
        return nullptr;
    return std::make_shared<OpenCLQueue>(m_context, queue);
}

std::unique_ptr<ImageProcessorImp> GpuProcessorFactory::CreateImageProcessor()
{
    // A failed queue becomes a null processor, so the processors made here can use their queue
    // unchecked.
    auto queue = MakeQueue();
    return queue ? std::make_unique<ImageProcessorImp>(queue) : nullptr;
}

std::unique_ptr<ColorProcessorImp> GpuProcessorFactory::CreateColorProcessor()
{
    auto queue = MakeQueue();
    return queue ? std::make_unique<ColorProcessorImp>(queue) : nullptr;
}

} // namespace vexafilter

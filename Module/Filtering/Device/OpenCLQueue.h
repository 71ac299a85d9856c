#pragma once

#include "Module/Filtering/Device/OpenCLDevice.h"

#define CL_TARGET_OPENCL_VERSION 120
#include <CL/cl.h>

#include <memory>

namespace vexafilter {

// The context of the device start-up chose, shared by the factory and
// every queue made on it.
struct OpenCLContext
{
    OpenCLDeviceInfo device;
    cl_context context = nullptr;
    ~OpenCLContext()
    {
        if (context)
            clReleaseContext(context);
    }
};

// A command queue that keeps its context alive.
class OpenCLQueue
{
public:
    OpenCLQueue(std::shared_ptr<OpenCLContext> context, cl_command_queue queue)
        : m_context(std::move(context))
        , m_queue(queue)
    {
    }
    ~OpenCLQueue() { clReleaseCommandQueue(m_queue); }
    OpenCLQueue(const OpenCLQueue&) = delete;
    OpenCLQueue& operator=(const OpenCLQueue&) = delete;

    const OpenCLDeviceInfo& Device() const { return m_context->device; }
    cl_device_id DeviceId() const { return static_cast<cl_device_id>(m_context->device.device); }
    cl_context Context() const { return m_context->context; }
    cl_command_queue Queue() const { return m_queue; }

private:
    std::shared_ptr<OpenCLContext> m_context;
    cl_command_queue m_queue;
};

} // namespace vexafilter

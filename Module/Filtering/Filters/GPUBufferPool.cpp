/*
 * Hands out device buffers by exact byte size and takes them back when their holder lets go.
 * Request wraps a lease from Acquire in a GPUBuffer, whose destruction clears the item's in-use
 * mark so that a later request of the same size can take it. Returning a buffer does not wait for
 * the device, so reuse depends on the queue running its commands in order. Host copies use
 * blocking maps and therefore wait for the work queued before them.
 */
#include "Module/Filtering/Filters/GPUBufferPool.h"

#include <algorithm>
#include <cstring>

namespace orbq::filters {

namespace {

// A new read-write buffer whose every byte is 0xFF; empty on any error.
cl::Buffer MakeFilledBuffer(const cl::CommandQueue& queue, std::uint64_t size)
{
    cl_int error = CL_SUCCESS;
    // The context is taken from the queue, so the buffer is bound to be usable on that queue.
    const cl::Context context = queue.getInfo<CL_QUEUE_CONTEXT>(&error);
    if (error != CL_SUCCESS)
        return cl::Buffer();
    cl::Buffer buffer(context, CL_MEM_READ_WRITE, size, nullptr, &error);
    if (error != CL_SUCCESS)
        return cl::Buffer();
    void* mapped = queue.enqueueMapBuffer(buffer, CL_TRUE, CL_MAP_WRITE, 0, size, nullptr, nullptr, &error);
    if (error != CL_SUCCESS || !mapped)
        return cl::Buffer();
    std::memset(mapped, 0xFF, size);
    cl::Event unmapped;
    // Waiting for the unmap means the fill has reached the buffer before anyone receives it.
    if (queue.enqueueUnmapMemObject(buffer, mapped, nullptr, &unmapped) != CL_SUCCESS
        || unmapped.wait() != CL_SUCCESS)
        return cl::Buffer();
    return buffer;
}

} // namespace

BufferPool::BufferPool(cl::CommandQueue queue)
    : m_queue(std::move(queue))
{
}

std::shared_ptr<BufferPool::Lease> BufferPool::Acquire(std::uint64_t size)
{
    if (size == 0)
        return nullptr;
    std::shared_ptr<Item> chosen;
    // The size must match exactly, since Write and Read accept only the buffer's full size.
    for (const auto& item : m_items)
        if (!item->inUse && item->life > 0 && item->buffer->size == size) {
            chosen = item;
            break;
        }
    if (!chosen) {
        cl::Buffer buffer = MakeFilledBuffer(m_queue, size);
        if (!buffer())
            return nullptr;
        auto wrap = std::make_shared<BufferWrap<cl::Buffer>>();
        wrap->buffer = std::move(buffer);
        wrap->size = size;
        chosen = std::make_shared<Item>();
        chosen->buffer = std::move(wrap);
        m_items.push_back(chosen);
    }
    // The lease comes before the ageing: it marks the item in use and renews its life, so the loop
    // and the erase below pass over it.
    auto lease = std::make_shared<Lease>(chosen);
    // An item returned with life 2 falls to 1 on the next request for another size, then to 0 on
    // the one after, and is erased there. Leased items do not age.
    for (const auto& item : m_items)
        if (!item->inUse)
            --item->life;
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                                 [](const std::shared_ptr<Item>& item) { return !item->inUse && item->life <= 0; }),
                  m_items.end());
    return lease;
}

GPUBuffer::GPUBuffer(std::shared_ptr<BufferPool::Lease> request, cl::CommandQueue queue)
    : m_request(std::move(request))
    , m_queue(std::move(queue))
{
}

GPUBuffer::~GPUBuffer()
{
    // The queue copy goes first, then the lease returns the item.
    m_queue = cl::CommandQueue();
    m_request.reset();
}

bool GPUBuffer::Write(const void* source, std::uint64_t length)
{
    if (!source || length == 0 || length != Size())
        return false;
    cl_int error = CL_SUCCESS;
    const cl::Buffer& buffer = m_request->item->buffer->buffer;
    // The blocking map waits for earlier launches on the in-order queue, so a kernel still reading
    // the old content is not disturbed.
    void* mapped = m_queue.enqueueMapBuffer(buffer, CL_TRUE, CL_MAP_WRITE, 0, length, nullptr, nullptr, &error);
    if (error != CL_SUCCESS || !mapped)
        return false;
    std::memcpy(mapped, source, length);
    cl::Event unmapped;
    if (m_queue.enqueueUnmapMemObject(buffer, mapped, nullptr, &unmapped) != CL_SUCCESS)
        return false;
    unmapped.wait();
    return true;
}

bool GPUBuffer::Read(void* destination, std::uint64_t length) const
{
    if (!destination || length == 0 || length != Size())
        return false;
    cl_int error = CL_SUCCESS;
    const cl::Buffer& buffer = m_request->item->buffer->buffer;
    // This wait is what makes a queued kernel's output readable by the host.
    void* mapped = m_queue.enqueueMapBuffer(buffer, CL_TRUE, CL_MAP_READ, 0, length, nullptr, nullptr, &error);
    if (error != CL_SUCCESS || !mapped)
        return false;
    std::memcpy(destination, mapped, length);
    cl::Event unmapped;
    // A read needs the unmap too: a kernel may not write to a buffer that is still mapped.
    if (m_queue.enqueueUnmapMemObject(buffer, mapped, nullptr, &unmapped) != CL_SUCCESS)
        return false;
    unmapped.wait();
    return true;
}

cl::Buffer GPUBuffer::GetBuffer() const
{
    // The copy refers to the same device memory and keeps it alive, but it does not hold the
    // lease. Once the GPUBuffer is gone, the pool may hand that memory to someone else.
    return m_request->item->buffer->buffer;
}

std::uint64_t GPUBuffer::Size() const
{
    return m_request->item->buffer->size;
}

GPUBufferPool::GPUBufferPool(cl::CommandQueue queue)
    : m_queue(queue)
    , m_pool(std::move(queue))
{
}

GPUBufferPool::~GPUBufferPool() = default;

std::shared_ptr<GPUBuffer> GPUBufferPool::Request(std::uint64_t size)
{
    auto lease = m_pool.Acquire(size);
    if (!lease)
        return nullptr;
    return std::make_shared<GPUBuffer>(std::move(lease), m_queue);
}

} // namespace orbq::filters

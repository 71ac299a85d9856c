#pragma once

#include "Module/Filtering/Device/OpenCLHeaders.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace orbq::filters {

// One device buffer with the byte size it was made with.
template <typename Buffer>
struct BufferWrap
{
    Buffer buffer;
    std::uint64_t size = 0;
};

// A pool entry. An idle item lives for Life further requests that do not
// take it; handing it out renews its life.
template <typename Buffer, int Life>
struct PoolItem
{
    std::shared_ptr<BufferWrap<Buffer>> buffer;
    std::int32_t life = Life;
    bool inUse = false;
};

// The lease on one pool item: in use from its making to its destruction.
template <typename Buffer, int Life>
class RequestedBuffer
{
public:
    explicit RequestedBuffer(std::shared_ptr<PoolItem<Buffer, Life>> item)
        : item(std::move(item))
    {
        this->item->inUse = true;
        this->item->life = Life;
    }
    ~RequestedBuffer() { item->inUse = false; }
    RequestedBuffer(const RequestedBuffer&) = delete;
    RequestedBuffer& operator=(const RequestedBuffer&) = delete;

    std::shared_ptr<PoolItem<Buffer, Life>> item;
};

// The buffers of one pool, reused by exact byte size. Not synchronised: one
// filter context uses its pool from one thread at a time.
class BufferPool
{
public:
    using Item = PoolItem<cl::Buffer, 2>;
    using Lease = RequestedBuffer<cl::Buffer, 2>;

    explicit BufferPool(cl::CommandQueue queue);

    // The first idle live item of exactly size bytes, else a new buffer
    // filled with 0xFF; then every idle item ages and the dead ones go.
    // Empty for 0 bytes or when OpenCL refuses the buffer.
    std::shared_ptr<Lease> Acquire(std::uint64_t size);

private:
    std::vector<std::shared_ptr<Item>> m_items;
    cl::CommandQueue m_queue;
};

// What a caller holds while it uses one pooled buffer.
class GPUBuffer
{
public:
    GPUBuffer(std::shared_ptr<BufferPool::Lease> request, cl::CommandQueue queue);
    ~GPUBuffer();

    // Copies length bytes into the whole buffer (length must be its size).
    bool Write(const void* source, std::uint64_t length);
    // Copies the whole buffer into destination (length must be its size).
    bool Read(void* destination, std::uint64_t length) const;
    cl::Buffer GetBuffer() const;
    std::uint64_t Size() const;

private:
    std::shared_ptr<BufferPool::Lease> m_request;
    cl::CommandQueue m_queue;
};

// One per filter context, over the context's in-order queue.
class GPUBufferPool
{
public:
    explicit GPUBufferPool(cl::CommandQueue queue);
    ~GPUBufferPool();

    std::shared_ptr<GPUBuffer> Request(std::uint64_t size);

private:
    cl::CommandQueue m_queue;
    BufferPool m_pool;
};

} // namespace orbq::filters

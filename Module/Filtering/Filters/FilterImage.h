#pragma once

#include "Module/Filtering/Filters/GPUBufferPool.h"

#include <cstdint>
#include <memory>

namespace orbq::filters {

// Width and height in pixels, stride in bytes per row, channels in bytes per
// pixel (3 or 4, one byte each).
struct FilterImageDesc
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0;
    std::int32_t channels = 0;
};

// Whether the filters accept the description: 3 or 4 channels, at least one
// pixel, rows wide enough for their pixels and stride × height within a
// signed 32-bit int (so the byte size never wraps).
bool IsValid(const FilterImageDesc& desc);
// stride × height, or 0 for an invalid description.
std::int32_t ByteSize(const FilterImageDesc& desc);

// The identity of one filter context: images and filters of different
// contexts never mix.
struct ContextToken
{
};

// Pixels in host memory that a filter image is uploaded from or downloaded to.
class IHostImage
{
public:
    virtual ~IHostImage() = default;
    virtual FilterImageDesc GetDescription() const = 0;
    virtual void* GetMutableData() = 0;
    virtual const void* GetData() const = 0;
    virtual std::uint64_t GetDataSize() const = 0;
};

// An image in device memory of one filter context.
class IFilterImage
{
public:
    virtual ~IFilterImage() = default;
    virtual std::shared_ptr<ContextToken> GetToken() const = 0;
    virtual FilterImageDesc GetDescription() const = 0;
    virtual bool Upload(const IHostImage* host) = 0;
    virtual bool Download(IHostImage* host) const = 0;
};

// The OpenCL image: a description over one pooled buffer.
class OpenCLFilterImageImp : public IFilterImage
{
public:
    OpenCLFilterImageImp(std::shared_ptr<ContextToken> token, const FilterImageDesc& desc,
                         std::shared_ptr<GPUBuffer> buffer);

    std::shared_ptr<ContextToken> GetToken() const override;
    FilterImageDesc GetDescription() const override;
    // False when host is null, its size differs from the buffer's or it has
    // no pixels; nothing is touched then.
    bool Upload(const IHostImage* host) override;
    bool Download(IHostImage* host) const override;

    const std::shared_ptr<GPUBuffer>& Buffer() const { return m_buffer; }

private:
    std::shared_ptr<ContextToken> m_token;
    FilterImageDesc m_desc;
    std::shared_ptr<GPUBuffer> m_buffer;
};

} // namespace orbq::filters

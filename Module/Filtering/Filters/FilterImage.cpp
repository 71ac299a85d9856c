/*
 * Checks image descriptions and copies whole pixel blocks between host memory and one device
 * buffer. Other code sizes its buffers with ByteSize, which relies on the limits IsValid sets.
 */
#include "Module/Filtering/Filters/FilterImage.h"

#include <limits>

namespace orbq::filters {

bool IsValid(const FilterImageDesc& desc)
{
    if ((desc.channels != 3 && desc.channels != 4) || desc.width < 1 || desc.height < 1)
        return false;
    // Widened before multiplying: 4 channels at a width of 1,000,000,000 would overflow 32 bits.
    if (std::int64_t(desc.stride) < std::int64_t(desc.channels) * desc.width)
        return false;
    // A stride of 65536 with 32768 rows is 2^31 bytes, one more than the limit, and is refused.
    return std::int64_t(desc.stride) * desc.height <= std::numeric_limits<std::int32_t>::max();
}

std::int32_t ByteSize(const FilterImageDesc& desc)
{
    return IsValid(desc) ? desc.stride * desc.height : 0;
}

OpenCLFilterImageImp::OpenCLFilterImageImp(std::shared_ptr<ContextToken> token, const FilterImageDesc& desc,
                                           std::shared_ptr<GPUBuffer> buffer)
    : m_token(std::move(token))
    , m_desc(desc)
    , m_buffer(std::move(buffer))
{
}

std::shared_ptr<ContextToken> OpenCLFilterImageImp::GetToken() const
{
    return m_token;
}

FilterImageDesc OpenCLFilterImageImp::GetDescription() const
{
    return m_desc;
}

bool OpenCLFilterImageImp::Upload(const IHostImage* host)
{
    // Sizes must match exactly, since the block is copied in one piece, row padding included.
    if (!host || !m_buffer || host->GetDataSize() != m_buffer->Size() || !host->GetData())
        return false;
    return m_buffer->Write(host->GetData(), host->GetDataSize());
}

bool OpenCLFilterImageImp::Download(IHostImage* host) const
{
    if (!host || !m_buffer || host->GetDataSize() != m_buffer->Size())
        return false;
    return m_buffer->Read(host->GetMutableData(), host->GetDataSize());
}

} // namespace orbq::filters

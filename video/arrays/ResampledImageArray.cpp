#include "video/arrays/ResampledImageArray.h"

#include <cstdint>

namespace vvideo {
namespace {

constexpr int64_t kMicrosecondsPerSecond = 1000000;
__extension__ typedef unsigned __int128 Wide;

class ResampledImageArray : public vimage::IImageArray
{
public:
    ResampledImageArray(std::shared_ptr<vimage::IImageArray> source, size_t sourceCount, size_t count)
        : m_source(std::move(source))
        , m_sourceCount(sourceCount)
        , m_count(count)
    {
    }

    size_t Count() override { return m_count; }

    std::shared_ptr<vimage::IImage> GetImage(size_t index) override
    {
        if (index >= m_count)
            return nullptr;
        // In 128 bits: index x count overflows 64 bits only for absurd
        // lengths, but those must not read a wrong frame.
        const auto source = static_cast<size_t>((static_cast<Wide>(index) * m_sourceCount) / m_count);
        return m_source->GetImage(source);
    }

private:
    std::shared_ptr<vimage::IImageArray> m_source;
    size_t m_sourceCount;
    size_t m_count;
};

} // namespace

std::shared_ptr<vimage::IImageArray> CreateResampledImageArray(std::shared_ptr<vimage::IImageArray> source,
                                                               int64_t durationUs, int32_t fps)
{
    if (!source || durationUs <= 0 || fps <= 0)
        return nullptr;
    const size_t sourceCount = source->Count();
    if (sourceCount == 0)
        return nullptr;
    // durationUs x fps stays far inside 64 bits for any int32 fps below
    // 2^31 and durations below about 4.3e9 s; beyond that it is refused.
    if (durationUs > INT64_MAX / fps)
        return nullptr;
    const int64_t product = durationUs * fps;
    if (product < kMicrosecondsPerSecond)
        return nullptr;
    const auto count = static_cast<size_t>(product / kMicrosecondsPerSecond);
    return std::make_shared<ResampledImageArray>(std::move(source), sourceCount, count);
}

} // namespace vvideo

#include "Sources/Utils/ToneCurves/Histograms.h"

namespace vfilter {

Histograms::Histograms()
{
    for (Counts& counts : m_counts)
        counts.fill(0);
    RegisterHistogramMetaTypes();
}

Histograms::Histograms(const Counts& rgb, const Counts& red, const Counts& green, const Counts& blue)
    : m_counts{rgb, red, green, blue}
{
    RegisterHistogramMetaTypes();
}

const Histograms::Counts& Histograms::Channel(ChannelType type) const
{
    const int index = static_cast<int>(type);
    return m_counts[index >= 1 && index <= 3 ? index : 0];
}

Histograms Histograms::Compute(const std::shared_ptr<vimage::IImage>& image)
{
    Histograms result;
    if (!image)
        return result;
    const int bytesPerPixel = image->BytesPerPixel();
    const int width = image->Width();
    const int height = image->Height();
    if (width <= 0 || height <= 0 || (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4))
        return result;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (image->DataSize() < pixels * static_cast<size_t>(bytesPerPixel))
        return result;

    Counts& rgb = result.m_counts[0];
    Counts& red = result.m_counts[1];
    Counts& green = result.m_counts[2];
    Counts& blue = result.m_counts[3];
    const uint8_t* data = static_cast<const vimage::IImage&>(*image).LockData();
    if (data) {
        if (bytesPerPixel == 1) {
            for (size_t i = 0; i < pixels; ++i) {
                const uint8_t v = data[i];
                ++red[v];
                ++green[v];
                ++blue[v];
                rgb[v] += 3;
            }
        } else {
            for (size_t i = 0; i < pixels; ++i) {
                const uint8_t* p = data + i * static_cast<size_t>(bytesPerPixel);
                ++blue[p[0]];
                ++green[p[1]];
                ++red[p[2]];
                ++rgb[p[0]];
                ++rgb[p[1]];
                ++rgb[p[2]];
            }
        }
    }
    image->UnlockData();
    return result;
}

void RegisterHistogramMetaTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<ChannelType>("vfilter::ChannelType");
        qRegisterMetaType<Histograms>("vfilter::Histograms");
        return true;
    }();
    (void)registered;
}

} // namespace vfilter

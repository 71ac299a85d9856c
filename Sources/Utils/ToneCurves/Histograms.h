#pragma once

#include "imageprocessing/vimage/IImage.h"

#include <QMetaType>

#include <array>
#include <memory>

namespace vfilter {

// Which histogram a levels or histogram widget shows.
enum class ChannelType : int
{
    RGB = 0,   // every colour byte of every pixel
    Red = 1,   // the third byte of each pixel
    Green = 2, // the second byte
    Blue = 3,  // the first byte
};

// Four histograms of 256 counters each, indexed by ChannelType.
class Histograms
{
public:
    using Counts = std::array<uint64_t, 256>;

    Histograms();
    Histograms(const Counts& rgb, const Counts& red, const Counts& green, const Counts& blue);

    // Counts an image of 1, 3 or 4 bytes per pixel (a fourth byte is
    // skipped; a grey value counts once in each colour and three times in
    // RGB). Other layouts, or no image, give all zeros.
    static Histograms Compute(const std::shared_ptr<vimage::IImage>& image);
    // A type outside Red..Blue selects RGB.
    const Counts& Channel(ChannelType type) const;

private:
    std::array<Counts, 4> m_counts;
};

// Registers both types under "vfilter::ChannelType" and
// "vfilter::Histograms" for queued signals; safe to call more than once.
void RegisterHistogramMetaTypes();

} // namespace vfilter

Q_DECLARE_METATYPE(vfilter::ChannelType)
Q_DECLARE_METATYPE(vfilter::Histograms)

/*
 * Builds tiny images in memory, runs Histograms::Compute on them and compares single bins and
 * totals per channel. A last test sends a Histograms value through QVariant, which relies on the
 * meta type registration.
 */
#include "Sources/Utils/ToneCurves/Histograms.h"
#include "imageprocessing/vimage/MemoryImage.h"

#include <QVariant>

#include <gtest/gtest.h>

using vfilter::ChannelType;
using vfilter::Histograms;

namespace {

// Writes the bytes as one run from the start of the buffer, so the list must not exceed width *
// height * bytesPerPixel.
std::shared_ptr<vimage::IImage> Image(int width, int height, int bytesPerPixel, const std::vector<uint8_t>& pixels)
{
    auto image = vimage::CreateMemoryImage(width, height, bytesPerPixel);
    uint8_t* data = image->LockData();
    std::copy(pixels.begin(), pixels.end(), data);
    image->UnlockData();
    return image;
}

} // namespace

TEST(HistogramsTest, ColourPixelsCountPerChannel)
{
    // Bytes lie in the order blue, green, red: the two pixels are (10, 20, 30) and (10, 40, 50).
    const auto histograms = Histograms::Compute(Image(2, 1, 3, {10, 20, 30, 10, 40, 50}));
    const auto& blue = histograms.Channel(ChannelType::Blue);
    const auto& green = histograms.Channel(ChannelType::Green);
    const auto& red = histograms.Channel(ChannelType::Red);
    const auto& rgb = histograms.Channel(ChannelType::RGB);
    EXPECT_EQ(blue[10], 2u);
    EXPECT_EQ(green[20], 1u);
    EXPECT_EQ(green[40], 1u);
    EXPECT_EQ(red[30], 1u);
    EXPECT_EQ(red[50], 1u);
    // RGB sums the three channels; 10 occurs twice, both times as blue.
    EXPECT_EQ(rgb[10], 2u);
    for (int v : {20, 30, 40, 50})
        EXPECT_EQ(rgb[v], 1u) << v;
    uint64_t total = 0;
    for (uint64_t count : rgb)
        total += count;
    // Two pixels with three channels each make six counts.
    EXPECT_EQ(total, 6u);
}

TEST(HistogramsTest, AlphaIsSkippedAndGreyCountsEverywhere)
{
    // The fourth byte, 200, is alpha and must not appear in the RGB bins.
    const auto withAlpha = Histograms::Compute(Image(1, 1, 4, {1, 2, 3, 200}));
    EXPECT_EQ(withAlpha.Channel(ChannelType::RGB)[200], 0u);
    EXPECT_EQ(withAlpha.Channel(ChannelType::Red)[3], 1u);

    const auto grey = Histograms::Compute(Image(2, 2, 1, {7, 7, 7, 7}));
    EXPECT_EQ(grey.Channel(ChannelType::Red)[7], 4u);
    EXPECT_EQ(grey.Channel(ChannelType::Green)[7], 4u);
    EXPECT_EQ(grey.Channel(ChannelType::Blue)[7], 4u);
    // Each grey byte counts once in every colour, so four pixels give 4 * 3 = 12 here.
    EXPECT_EQ(grey.Channel(ChannelType::RGB)[7], 12u);
    // A type outside the colours selects RGB.
    EXPECT_EQ(grey.Channel(static_cast<ChannelType>(9))[7], 12u);

    // A null image is allowed and gives all-zero counts.
    const auto none = Histograms::Compute(nullptr);
    for (uint64_t count : none.Channel(ChannelType::RGB))
        EXPECT_EQ(count, 0u);
}

TEST(HistogramsTest, TravelsThroughQtMetaTypes)
{
    vfilter::RegisterHistogramMetaTypes();
    // Looking a type up by name gives UnknownType unless it was registered under exactly that
    // name.
    EXPECT_NE(QMetaType::type("vfilter::ChannelType"), int(QMetaType::UnknownType));
    EXPECT_NE(QMetaType::type("vfilter::Histograms"), int(QMetaType::UnknownType));
    // The braces zero the bins; without them the others could hold garbage.
    Histograms::Counts counts{};
    counts[5] = 9;
    const QVariant value = QVariant::fromValue(Histograms(counts, counts, counts, counts));
    EXPECT_EQ(value.value<Histograms>().Channel(ChannelType::Green)[5], 9u);
}

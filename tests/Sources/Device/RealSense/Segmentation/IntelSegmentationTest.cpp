/*
 * Checks the person mask and the background composition byte by byte on images of a few pixels,
 * and the alert texts through a log listener. The mask tests call static functions on raw pixels,
 * while the composition test drives one object through a fixed sequence in which each background
 * set affects the calls after it. The alert test reads what CollectLine gathered in a shared list.
 */
#include "Sources/Device/RealSense/Segmentation/IntelSegmentation.h"
#include "Sources/Device/RealSense/Simulated/PXCImage.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex g_linesMutex;
// Nothing here empties the list, and the alert test expects exactly three entries, so another log
// line after the listener is added would break it.
std::vector<std::string> g_lines;

void CollectLine(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    g_lines.push_back(text.toStdString());
}

// A 3 x 2 segmented image with padded rows: the pad bytes must survive.
TEST(IntelSegmentation, MaskIsWhiteOnlyWhereAlphaIsFull)
{
    // A row is 17 bytes, 12 of pixels and 5 of padding, so code that assumed packed rows would
    // start the second row at byte 12.
    const int pitch = 3 * 4 + 5;
    std::vector<uint8_t> pixels(size_t(pitch) * 2, 0x77);
    // 254 and 1 sit right beside the limits: only 255 may turn white, and nearly opaque still
    // counts as background.
    const uint8_t alphas[6] = {255, 254, 0, 1, 255, 128};
    for (int i = 0; i < 6; ++i)
        pixels[size_t((i / 3) * pitch + (i % 3) * 4 + 3)] = alphas[i];
    PXCImage::ImageInfo info;
    info.width = 3;
    info.height = 2;
    info.format = PXCImage::PIXEL_FORMAT_RGB32;
    auto* image = new PXCImage(info, 0, pixels, pitch);
    EXPECT_TRUE(IntelSegmentation::MaskAndDetect(image));

    PXCImage::ImageData data;
    ASSERT_EQ(image->AcquireAccess(PXCImage::ACCESS_READ, &data), PXC_STATUS_NO_ERROR);
    for (int i = 0; i < 6; ++i) {
        const uint8_t* p = data.planes[0] + (i / 3) * pitch + (i % 3) * 4;
        const uint8_t expected = alphas[i] == 255 ? 255 : 0;
        EXPECT_EQ(p[0], expected) << i;
        EXPECT_EQ(p[1], expected) << i;
        EXPECT_EQ(p[2], expected) << i;
        EXPECT_EQ(p[3], alphas[i]) << i;
    }
    for (int row = 0; row < 2; ++row)
        for (int pad = 12; pad < pitch; ++pad)
            EXPECT_EQ(data.planes[0][row * pitch + pad], 0x77);
    image->ReleaseAccess(&data);
    image->Release();

    // One row of four pixels with no alpha at all: the result is false, yet the colour bytes are
    // still blackened from 9 to 0.
    std::vector<uint8_t> clear(4 * 4, 9);
    for (int i = 0; i < 4; ++i)
        clear[size_t(4 * i + 3)] = 0;
    EXPECT_FALSE(IntelSegmentation::MaskRows(clear.data(), 4, 1, 16));
    EXPECT_EQ(clear[0], 0);
}

TEST(IntelSegmentation, ComposePutsThePersonOverTheBackground)
{
    IntelSegmentation seg;
    const int size[2] = {2, 1};
    const uint8_t colour[8] = {10, 20, 30, 255, 40, 50, 60, 255}; // B, G, R, A
    const uint8_t mask[6] = {0, 0, 0, 255, 255, 255};
    uint8_t dst[6] = {1, 2, 3, 4, 5, 6};

    // Without a background nothing is written.
    EXPECT_FALSE(seg.Compose(size, colour, mask, dst));
    EXPECT_EQ(std::vector<uint8_t>(dst, dst + 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(seg.IsPersonVisible());

    // A background smaller than the image is refused rather than over-read.
    const uint8_t small[4] = {7, 8, 9, 255};
    // Two pixels of four bytes need 8 bytes, and only 4 are given.
    seg.SetBackground(small, sizeof small);
    EXPECT_FALSE(seg.Compose(size, colour, mask, dst));
    EXPECT_EQ(dst[0], 1);

    const uint8_t background[8] = {100, 110, 120, 255, 130, 140, 150, 255};
    seg.SetBackground(background, sizeof background);
    ASSERT_TRUE(seg.Compose(size, colour, mask, dst));
    // The output drops alpha and swaps to R, G, B. Pixel 0 is black in the mask and takes the
    // background, 100, 110, 120 becoming 120, 110, 100; pixel 1 is white and takes the colour
    // image, 40, 50, 60 becoming 60, 50, 40.
    EXPECT_EQ(std::vector<uint8_t>(dst, dst + 6), (std::vector<uint8_t>{120, 110, 100, 60, 50, 40}));
    EXPECT_TRUE(seg.IsPersonVisible());

    const uint8_t nobody[6] = {0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(seg.Compose(size, colour, nobody, dst));
    // An all-black mask still composes, but visibility goes back to false, so it is not latched by
    // the earlier person.
    EXPECT_FALSE(seg.IsPersonVisible());
    EXPECT_FALSE(seg.Compose(size, colour, nullptr, dst));
}

TEST(IntelSegmentation, AlertLabelsLogTheirTexts)
{
    LogHub::AddLogListener(CollectLine);
    SegHandler handler;
    // Five labels yield three lines, so two of them must log nothing.
    for (int label : {0, 1, 2, 3, -1})
        handler.OnAlert(label);
    std::lock_guard<std::mutex> lock(g_linesMutex);
    ASSERT_EQ(g_lines.size(), 3u);
    EXPECT_EQ(g_lines[0], "You are now in the ideal operating range.\n");
    EXPECT_EQ(g_lines[1], "You are outside the ideal operating range, please move back.\n");
    EXPECT_EQ(g_lines[2], "You are outside the ideal operating range, please move closer.\n");
}

} // namespace

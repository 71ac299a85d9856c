/*
 * Finds a flat piece of background in a device's depth image and lays a plane through it.
 * FitBackShotPlane scales the depth to 8 bits, calls PaintFreeZones with rising edge thresholds
 * until enough of the image is free of edges, and picks the nearest free pixel. The plane's
 * direction comes from the device's pose and not from the depth around that pixel. ThresholdToMask
 * stands apart from this path.
 */
#include "recorder/BackShotPlane.h"

#include "recorder/PointConversion.h"
#include "recorder/RecScene.h"
#include "recorder/RecVideo.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"

#include <opencv2/imgproc.hpp>

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>

bool PaintFreeZones(const cv::Mat& source, cv::Mat& out, int windowWidth, int windowHeight, int threshold)
{
    if (source.type() != CV_8UC1) {
        LogTranslatedError(QStringLiteral("Only grayscale CV_8U type source images allowed in function PaintFreeZones"));
        return false;
    }
    cv::Mat blurred, edges;
    // Smoothing first keeps single noisy pixels from turning into edges.
    cv::blur(source, blurred, cv::Size(3, 3), cv::Point(-1, -1), cv::BORDER_REFLECT_101);
    cv::Canny(blurred, edges, threshold, 3.0 * threshold, 3, false);

    // Edge pixels are 0 or 255, so a window agrees with its centre when it
    // holds no edge pixel or only edge pixels: counted by a summed-area table.
    cv::Mat isEdge = edges != 0;
    // Brings the mask from 0 and 255 to 0 and 1, so that the sums count pixels.
    isEdge /= 255;
    cv::Mat sums;
    // The table has one row and one column more than the image: sums(r, c) counts the edge pixels
    // above row r and left of column c. Hence the + 1 on the far corners below.
    cv::integral(isEdge, sums, CV_32S);

    const int width = edges.cols, height = edges.rows;
    const int halfW = windowWidth / 2, halfH = windowHeight / 2;
    cv::Mat zones(edges.size(), CV_8UC1, cv::Scalar(0));
    std::int64_t free = 0;
    for (int y = 0; y < height; ++y) {
        // The window is cut at the top, left and right borders, but a row whose window would pass
        // the bottom is not free: with windowHeight 32 the last 16 rows stay 255. Half sizes are
        // taken on both sides of the centre, so 32 spans 33 pixels.
        const int r0 = std::max(y - halfH, 0), r1 = y + halfH;
        for (int x = 0; x < width; ++x) {
            bool isFree = false;
            // A source value of 0 is not free, so pixels without a depth reading cannot be chosen
            // later.
            if (source.at<std::uint8_t>(y, x) != 0 && r1 < height) {
                const int c0 = std::max(x - halfW, 0), c1 = std::min(x + halfW, width - 1);
                const int count = sums.at<int>(r1 + 1, c1 + 1) - sums.at<int>(r0, c1 + 1) - sums.at<int>(r1 + 1, c0)
                                  + sums.at<int>(r0, c0);
                // The area of the cut window, not the nominal one: with halves of 16 it is 33 * 33
                // = 1089 inside the image, and 17 * 33 = 561 at the left border.
                const int area = (r1 - r0 + 1) * (c1 - c0 + 1);
                isFree = edges.at<std::uint8_t>(y, x) != 0 ? count == area : count == 0;
            }
            zones.at<std::uint8_t>(y, x) = isFree ? 0 : 255;
            if (isFree)
                ++free;
        }
    }
    out = zones;
    return static_cast<float>(free) > 0.01f * static_cast<float>(width) * static_cast<float>(height);
}

void ThresholdToMask(cv::Mat& image, int limit)
{
    if (image.depth() != CV_8U)
        return;
    // With limit 100, the value 0 stays 0, 60 becomes 255 and 101 becomes 0.
    image.forEach<std::uint8_t>([limit](std::uint8_t& v, const int*) {
        if (v > limit)
            v = 0;
        else if (v != 0)
            v = 255;
    });
}

bool FitBackShotPlane(RecScene& scene, RecVideo& background, int deviceIndex, float plane[4])
{
    // Cleared first, so a failed call leaves four zeros.
    std::fill(plane, plane + 4, 0.0f);
    background.MakeComposition(false);
    if (background.mComposition.empty()) {
        LogTranslatedError(QStringLiteral("Couldn't find background composition"));
        return false;
    }
    // The index is checked against the composition before it is used to fetch a frame set, and
    // against the scene because the pose is read from there further down.
    if (deviceIndex < 0 || deviceIndex >= static_cast<int>(background.mComposition.size())
        || !background.GetCompositionFrameSet(deviceIndex).depth.HasData()
        || deviceIndex >= scene.GetSceneFrameCount()) {
        LogTranslatedError(QStringLiteral("Depth data in back shot is not found"));
        return false;
    }
    const RecFrameData& depth = background.GetCompositionFrameSet(deviceIndex).depth;
    const int width = GetResolutionX(depth.info), height = GetResolutionY(depth.info);
    // Each sample takes 2 bytes; a buffer too short for the stated resolution would be read past
    // its end by sampleAt.
    if (width <= 0 || height <= 0 || depth.bytes.size() < static_cast<std::size_t>(width) * height * 2) {
        LogTranslatedError(QStringLiteral("Depth data in back shot is not found"));
        return false;
    }
    auto sampleAt = [&depth, width](int column, int row) {
        std::uint16_t v;
        // Copied bytewise, because the byte buffer need not be aligned for 16-bit access.
        std::memcpy(&v, &depth.bytes[(static_cast<std::size_t>(row) * width + column) * 2], 2);
        return v;
    };

    // Scales 0..4000 to 0..255: 2000 becomes 127, anything above 4000 becomes 255, and readings
    // below 16 become 0, like missing ones.
    cv::Mat image(height, width, CV_8UC1);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            image.at<std::uint8_t>(row, column) =
                static_cast<std::uint8_t>(std::min(255.0f, sampleAt(column, row) / 4000.0f * 255.0f));

    cv::Mat zones;
    bool found = false;
    // A low threshold finds the most edges, so the first success is the strictest notion of flat
    // that still leaves enough free pixels.
    for (int t = 1; t < 30 && !found; ++t)
        found = PaintFreeZones(image, zones, 32, 32, t);
    int bestColumn = -1, bestRow = -1;
    // Starting at 255 with a strict comparison keeps saturated pixels from winning; of equal
    // values the first in row order is kept.
    int bestValue = 255;
    if (found)
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                const int value = image.at<std::uint8_t>(row, column);
                if (zones.at<std::uint8_t>(row, column) == 0 && value < bestValue) {
                    bestValue = value;
                    bestColumn = column;
                    bestRow = row;
                }
            }
    // Free zones that lie only at 4000 mm or beyond hold no usable surface.
    if (bestColumn < 0) {
        LogTranslatedError(QStringLiteral("Flat regions to generate a plane was not found in backshot"));
        return false;
    }

    // The pose's viewing axis: a direction, so the translation plays no part.
    const float* m = scene.GetSceneFrame(deviceIndex).transform;
    // The third column of the row-by-row matrix is where the pose sends the z axis.
    float nx = m[2], ny = m[6], nz = m[10];
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (length > 0) {
        nx /= length;
        ny /= length;
        nz /= length;
    }
    const RecPoint p =
        DepthPixelToPoint(sampleAt(bestColumn, bestRow), bestColumn, bestRow, depth, 0.0f, 1.0f, true, true);
    // Points x with n * x = n * p fulfil -n * x + n * p = 0. For the axis (0, 0, 1) and p = (0, 0,
    // 2) the plane is (0, 0, -1, 2), which z = 2 satisfies; its normal points back against the
    // viewing direction.
    plane[0] = -nx;
    plane[1] = -ny;
    plane[2] = -nz;
    plane[3] = nx * p.x + ny * p.y + nz * p.z;
    return true;
}

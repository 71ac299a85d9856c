/*
 * Removes the background from a video's depth by comparing its colour images with those of an
 * empty scene. ExtractBackground pairs the entries of two compositions, and
 * ExtractFrameSetBackground checks each pair's sizes and works on a copy of the depth samples.
 * GrabCutBackground builds a starting mask from the grey difference, refines it with GrabCut and
 * zeroes the depth lying on background. It matches depth to colour by projecting points when there
 * is a device configuration, and by scaling pixel positions otherwise.
 */
#include "recorder/Filters/BackgroundExtraction.h"

#include "recorder/PointConversion.h"
#include "recorder/RecVideo.h"

#include "Sources/Device/DeviceConfig.h"
#include "Sources/Device/DevicesConfig.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/ProgressDisplay/ProgressDisplay.h"

#include <QString>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// GrabCut models each class with five Gaussians initialised by k-means,
// which needs at least that many samples of the class.
constexpr int kSamplesPerClass = 5;

// Sure and probable labels of a class count together. A mask with 4 foreground pixels fails
// however much background it has, and RunGrabCut then stops before grabCut would lack samples for
// k-means.
bool HasBothClasses(const cv::Mat& mask)
{
    int background = 0, foreground = 0;
    for (int y = 0; y < mask.rows; ++y) {
        const std::uint8_t* row = mask.ptr<std::uint8_t>(y);
        for (int x = 0; x < mask.cols; ++x) {
            if (row[x] == cv::GC_BGD || row[x] == cv::GC_PR_BGD)
                ++background;
            else
                ++foreground;
        }
    }
    return background >= kSamplesPerClass && foreground >= kSamplesPerClass;
}

bool IsBackground(std::uint8_t value)
{
    return value == cv::GC_BGD || value == cv::GC_PR_BGD;
}

// Three single-iteration passes, each from the mask the last one left;
// false when no pass could run.
bool RunGrabCut(const cv::Mat& image, cv::Mat& mask)
{
    cv::Mat backgroundModel, foregroundModel;
    bool ran = false;
    for (int pass = 0; pass < 3; ++pass) {
        // Tested before each pass, because a pass relabels the probable pixels and can leave one
        // class almost empty. The mask from the earlier passes then stands.
        if (!HasBothClasses(mask))
            break;
        try {
            // The rectangle is not used in mask mode. This mode also builds both colour models
            // anew from the current mask on each pass, so only the mask carries over.
            cv::grabCut(image, mask, cv::Rect(), backgroundModel, foregroundModel, 1, cv::GC_INIT_WITH_MASK);
        } catch (const cv::Exception& error) {
            LogHub::Log(QStringLiteral("GrabCut failed: ") + QString::fromUtf8(error.what()), false);
            // False even if an earlier pass succeeded, so the caller clears no depth from a
            // half-refined mask.
            return false;
        }
        ran = true;
    }
    return ran;
}

void ClearSample(std::uint16_t* depth, int depthWidth, int depthHeight, int column, int row)
{
    // Callers pass cells without comparing them with the depth size, so a cell outside the image
    // is ignored here.
    if (column >= 0 && row >= 0 && column < depthWidth && row < depthHeight)
        depth[static_cast<std::size_t>(row) * depthWidth + column] = 0;
}

} // namespace

cv::Rect GrabCutMaskFromDifference(const cv::Mat& difference, const cv::Mat& blurred, cv::Mat& mask)
{
    const int width = difference.cols, height = difference.rows;
    mask = cv::Mat::zeros(height, width, CV_8UC1);
    // The box starts inverted; xmax is still -1 after the scan exactly when no pixel passed the
    // threshold.
    int xmin = width, xmax = -1, ymin = height, ymax = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* raw = difference.ptr<std::uint8_t>(y);
        const std::uint8_t* soft = blurred.ptr<std::uint8_t>(y);
        std::uint8_t* out = mask.ptr<std::uint8_t>(y);
        for (int x = 0; x < width; ++x) {
            // The blurred value decides whether a pixel changed at all, which suppresses isolated
            // noise; the raw one decides only how certain that is. Blurred 40 with raw 200 gives
            // GC_FGD, with raw 100 GC_PR_FGD.
            if (soft[x] <= 32)
                continue;
            out[x] = raw[x] > 128 ? cv::GC_FGD : cv::GC_PR_FGD;
            xmin = std::min(xmin, x);
            xmax = std::max(xmax, x);
            ymin = std::min(ymin, y);
            ymax = std::max(ymax, y);
        }
    }
    // Nothing changed: the mask stays all zero, which is GC_BGD, so HasBothClasses fails later and
    // the depth is kept.
    if (xmax < 0)
        return cv::Rect();
    // Widens the box by a tenth of its span on each side, clamped to the image. Columns 100 to 300
    // give a padX of 20, so 80 to 320; a span below 10 gets no padding.
    const int padX = static_cast<int>(0.1 * (xmax - xmin));
    const int padY = static_cast<int>(0.1 * (ymax - ymin));
    const int left = std::max(xmin - padX, 0), right = std::min(xmax + padX, width - 1);
    const int top = std::max(ymin - padY, 0), bottom = std::min(ymax + padY, height - 1);
    // Pixels already marked as foreground keep their label. Those outside the box stay GC_BGD,
    // which grabCut never relabels, so only pixels inside it can change class.
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* out = mask.ptr<std::uint8_t>(y);
        for (int x = left; x < right; ++x)
            if (out[x] != cv::GC_FGD && out[x] != cv::GC_PR_FGD)
                out[x] = cv::GC_PR_BGD;
    }
    return cv::Rect(left, top, right - left, bottom - top);
}

cv::Rect InitGrabCutMask(const std::uint8_t* colour, const std::uint8_t* backgroundColour, int width, int height,
                         cv::Mat& mask)
{
    const cv::Mat image(height, width, CV_8UC3, const_cast<std::uint8_t*>(colour));
    const cv::Mat background(height, width, CV_8UC3, const_cast<std::uint8_t*>(backgroundColour));
    cv::Mat grey, backgroundGrey, difference, blurred;
    cv::cvtColor(image, grey, cv::COLOR_BGR2GRAY);
    cv::cvtColor(background, backgroundGrey, cv::COLOR_BGR2GRAY);
    cv::absdiff(grey, backgroundGrey, difference);
    // With sigma given as 0, OpenCV derives it from the kernel size, about 7.1 for 45.
    cv::GaussianBlur(difference, blurred, cv::Size(45, 45), 0, 0, cv::BORDER_REFLECT_101);
    return GrabCutMaskFromDifference(difference, blurred, mask);
}

void GrabCutBackground(const std::uint8_t* colour, const std::uint8_t* backgroundColour, std::uint16_t* depth,
                       int colourWidth, int colourHeight, int depthWidth, int depthHeight, const RecPointCloud& cloud,
                       const DeviceConfig* config)
{
    if (colourWidth <= 0 || colourHeight <= 0)
        return;
    const cv::Mat image = cv::Mat(colourHeight, colourWidth, CV_8UC3, const_cast<std::uint8_t*>(colour)).clone();
    cv::Mat mask;
    InitGrabCutMask(colour, backgroundColour, colourWidth, colourHeight, mask);

    // Without a dialog the installed display drives the thread-safe
    // status-bar plate.
    const auto progress = vprogress::MakeDisplay();
    progress->Show(QString(), QString(), false, 0, 100);
    if (RunGrabCut(image, mask)) {
        // Without a configuration both images are taken to cover the same view, so positions are
        // scaled: colour column 300 of 1920 clears depth column 100 of 640.
        if (!config) {
            for (int y = 0; y < colourHeight; ++y) {
                const std::uint8_t* row = mask.ptr<std::uint8_t>(y);
                for (int x = 0; x < colourWidth; ++x)
                    if (IsBackground(row[x]))
                        ClearSample(depth, depthWidth, depthHeight,
                                    static_cast<int>(static_cast<float>(depthWidth) * x / colourWidth),
                                    static_cast<int>(static_cast<float>(depthHeight) * y / colourHeight));
            }
        } else {
            for (const RecPoint& p : cloud.points) {
                const DeviceConfig::Point2 uv = config->ProjectPoint(p.x, p.y, p.z);
                const bool inside = uv.u >= 0 && uv.v >= 0 && uv.u < colourWidth && uv.v < colourHeight;
                // The inside test has to come first, since mask.at must not be given a position
                // outside the image.
                if (!inside || IsBackground(mask.at<std::uint8_t>(static_cast<int>(uv.v), static_cast<int>(uv.u))))
                    ClearSample(depth, depthWidth, depthHeight, p.column, p.row);
            }
        }
    }
    // Also reached when GrabCut did not run or failed, so the plate does not stay open.
    progress->Close();
}

bool ExtractFrameSetBackground(RecFrameSet& frameSet, const RecFrameSet& background)
{
    if (!frameSet.color.HasData() || !background.color.HasData())
        return false;
    if (!frameSet.depth.HasData() || !background.depth.HasData())
        return true;
    const int cw = GetResolutionX(frameSet.color.info), ch = GetResolutionY(frameSet.color.info);
    const int dw = GetResolutionX(frameSet.depth.info), dh = GetResolutionY(frameSet.depth.info);
    if (cw <= 0 || ch <= 0 || dw <= 0 || dh <= 0)
        return true;
    const std::size_t colourBytes = static_cast<std::size_t>(cw) * ch * 3;
    const std::size_t depthCells = static_cast<std::size_t>(dw) * dh;
    // The background image is read on this entry's colour grid.
    if (frameSet.color.bytes.size() < colourBytes || background.color.bytes.size() < colourBytes
        || frameSet.depth.bytes.size() < depthCells * 2)
        return true;
    const DeviceConfig* config = GetDeviceConfig(frameSet.color.info.Identifier().c_str());
    RecPointCloud cloud;
    // The cloud is needed only for projection; without a configuration it stays empty and
    // GrabCutBackground does not read it.
    if (config)
        DepthFrameToPointCloud(cloud, frameSet, 0.0f, 1.0f, true, true);
    // The frame stores depth as bytes; the copy gives aligned 16-bit samples to edit, and is
    // written back below.
    std::vector<std::uint16_t> samples(depthCells);
    std::memcpy(samples.data(), frameSet.depth.bytes.data(), depthCells * 2);
    GrabCutBackground(frameSet.color.bytes.data(), background.color.bytes.data(), samples.data(), cw, ch, dw, dh,
                      cloud, config);
    std::memcpy(frameSet.depth.bytes.data(), samples.data(), depthCells * 2);
    return true;
}

bool RecVideo::ExtractBackground(RecVideo& background)
{
    LogHub::Log(QStringLiteral("Extract background"), false);
    if (mComposition.empty()) {
        LogTranslatedError(QStringLiteral("Couldn't find composition"));
        return false;
    }
    background.MakeComposition(false);
    if (background.mComposition.empty()) {
        LogTranslatedError(QStringLiteral("Couldn't find background composition"));
        return false;
    }
    // Entries are paired by index. With 120 entries and 100 background ones, the last 20 keep
    // their depth unchanged.
    const std::size_t pairs = std::min(mComposition.size(), background.mComposition.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        RecFrameSet& entry = mComposition[i];
        const RecFrameSet& back = background.mComposition[i];
        // The result is not used: a pair lacking colour is passed over and the loop goes on to the
        // next.
        ExtractFrameSetBackground(entry, back);
    }
    return true;
}

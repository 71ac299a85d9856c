#pragma once

#include <QColor>

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

#include <memory>
#include <string>

namespace VexaImgProc {

// Takes copies of processed preview images for the histogram display.
class IHistogramImageConsumer
{
public:
    virtual ~IHistogramImageConsumer() = default;
    // Returns at once; the image is not shared with anyone else.
    virtual void Consume(cv::Mat image) = 0;
};

// Runs a photo through two colour passes and the sharpening stage.
class IImageProcessor
{
public:
    virtual ~IImageProcessor() = default;
    // The first colour pass, the second colour pass and the sharpen filter,
    // each from its filter text; true when all three accept. A refused text
    // leaves the later filters untouched.
    virtual bool SetParameters(const std::string& first, const std::string& second,
                               const std::string& sharpen) = 0;
    // Processes the 8-bit image (3 or 4 channels, continuous) in the
    // caller's pixels; region in pixels is what the histograms see.
    virtual bool Process(cv::Mat image, bool skipSharpen, const cv::Rect& region) = 0;
    // Owns the consumer from now on; null removes it.
    virtual void SetHistogramConsumer(std::unique_ptr<IHistogramImageConsumer> consumer) = 0;
};

// Runs one colour through a colour filter.
class IColorProcessor
{
public:
    virtual ~IColorProcessor() = default;
    // The colour after the filter; an invalid QColor on failure.
    virtual QColor ProcessColor(const QColor& color, const std::string& parameters) = 0;
};

} // namespace VexaImgProc

#pragma once

#include <QColor>
#include <QRectF>

#include <memory>
#include <string>

namespace cv {
class Mat;
}

namespace VexaImgProc {

// Receives the histograms an image processor computes while it works.
class IHistogramConsumer
{
public:
    virtual ~IHistogramConsumer() = default;
};

// Runs a photo through the colour filters and the sharpening stage.
class IImageProcessor
{
public:
    virtual ~IImageProcessor() = default;
    // The colour filter, the levels-and-curves filter and the third filter,
    // each configured from its filter text; true when all three accept.
    virtual bool Prepare(const std::string& colorFilter, const std::string& levelsCurvesFilter,
                         const std::string& thirdFilter) = 0;
    // Processes the 8-bit image in place; rect is the crop in pixels.
    virtual bool Process(cv::Mat& image, bool sharpen, const QRectF& rect) = 0;
    virtual void SetHistogramConsumer(std::unique_ptr<IHistogramConsumer> consumer) = 0;
};

// Runs one colour through a colour filter.
class IColorProcessor
{
public:
    virtual ~IColorProcessor() = default;
    // The colour after the filter; an invalid QColor when the filter text
    // is refused.
    virtual QColor Process(const QColor& input, const std::string& filterText) = 0;
};

} // namespace VexaImgProc

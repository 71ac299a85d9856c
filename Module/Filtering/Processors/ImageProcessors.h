#pragma once

#include "Module/Filtering/Filters/FilterContext.h"
#include "imageprocessing/VexaImgProc/engine/ProcessorInterfaces.h"

#include <memory>

namespace VexaImgProc {

// The preview's processor: first colour pass, a copy of the region to the
// histogram consumer, second colour pass, then sharpening, all on one
// upload. Takes no lock: parameters and processing come from one thread.
class ImageProcessorImp : public IImageProcessor
{
public:
    ImageProcessorImp(std::shared_ptr<orbq::filters::IFilterContext> context,
                      std::shared_ptr<orbq::filters::IFilter> firstColor,
                      std::shared_ptr<orbq::filters::IFilter> secondColor,
                      std::shared_ptr<orbq::filters::IFilter> sharpen);
    ~ImageProcessorImp() override;

    bool SetParameters(const std::string& first, const std::string& second, const std::string& sharpen) override;
    // False leaves the image unchanged when the upload or the first pass
    // fails, and holding the first pass when a later step fails. The region
    // is clipped to the image.
    bool Process(cv::Mat image, bool skipSharpen, const cv::Rect& region) override;
    void SetHistogramConsumer(std::unique_ptr<IHistogramImageConsumer> consumer) override;

private:
    std::shared_ptr<orbq::filters::IFilterContext> m_context;
    std::shared_ptr<orbq::filters::IFilter> m_firstColor;
    std::shared_ptr<orbq::filters::IFilter> m_secondColor;
    std::shared_ptr<orbq::filters::IFilter> m_sharpen;
    std::unique_ptr<IHistogramImageConsumer> m_histogramConsumer; // released first
};

// Single colours through one colour filter on the device.
class ColorProcessorImp : public IColorProcessor
{
public:
    ColorProcessorImp(std::shared_ptr<orbq::filters::IFilterContext> context,
                      std::shared_ptr<orbq::filters::IFilter> color);

    QColor ProcessColor(const QColor& color, const std::string& parameters) override;

private:
    std::shared_ptr<orbq::filters::IFilterContext> m_context;
    std::shared_ptr<orbq::filters::IFilter> m_color;
};

// The word alpha << 24 | red << 16 | green << 8 | blue of a colour, and back.
std::uint32_t PixelWord(const QColor& color);
QColor ColorOfWord(std::uint32_t word);

} // namespace VexaImgProc

#pragma once

#include "Module/Filtering/Filters/FilterParams.h"
#include "Module/Filtering/Filters/FilterReference.h"
#include "Module/Filtering/Filters/Filters.h"
#include "imageprocessing/VexaImgProc/engine/ProcessorInterfaces.h"

#include <opencv2/core.hpp>

namespace viewertest {

// Counts the frames it processes and brightens them, so that an adjusted
// frame is told from a plain one.
class CountingImageProcessor : public VexaImgProc::IImageProcessor
{
public:
    explicit CountingImageProcessor(int* processed)
        : m_processed(processed)
    {
    }
    bool SetParameters(const std::string&, const std::string&, const std::string&) override { return true; }
    bool Process(cv::Mat image, bool, const cv::Rect&) override
    {
        ++*m_processed;
        image += cv::Scalar::all(5);
        return true;
    }
    void SetHistogramConsumer(std::unique_ptr<VexaImgProc::IHistogramImageConsumer>) override {}

private:
    int* m_processed;
};

// One pass of the sharpen filter kernel's CPU twin at the amount the filter
// would get from its text; the input image stays.
inline cv::Mat SharpenedOnce(const cv::Mat& image, float sharpness)
{
    const auto amount = std::uint32_t(orbq::filters::SharpenAmount(sharpness));
    const std::vector<std::uint8_t> parameters{std::uint8_t(amount), std::uint8_t(amount >> 8),
                                               std::uint8_t(amount >> 16), std::uint8_t(amount >> 24)};
    const cv::Mat source = image.isContinuous() ? image : image.clone();
    cv::Mat result(source.size(), source.type());
    const orbq::filters::FilterImageDesc desc{source.cols, source.rows, int(source.step[0]), source.channels()};
    orbq::filters::ReferenceApply("ApplySharpness", desc, source.data, parameters, result.data);
    return result;
}

// Leaves the colours and runs the sharpening stage the way the GPU filters
// do unless told to skip it; keeps what it was given and what it returned.
class SharpeningImageProcessor : public VexaImgProc::IImageProcessor
{
public:
    bool SetParameters(const std::string&, const std::string&, const std::string& sharpen) override
    {
        return orbq::filters::ReadSharpness(sharpen, m_sharpness);
    }
    bool Process(cv::Mat image, bool skipSharpen, const cv::Rect&) override
    {
        input = image.clone();
        if (!skipSharpen) {
            ++passes;
            SharpenedOnce(input, m_sharpness).copyTo(image);
        }
        output = image.clone();
        return true;
    }
    void SetHistogramConsumer(std::unique_ptr<VexaImgProc::IHistogramImageConsumer>) override {}

    int passes = 0;
    cv::Mat input;
    cv::Mat output;

private:
    float m_sharpness = 0.0f;
};

// Turns every colour into one fixed colour.
class FixedColorProcessor : public VexaImgProc::IColorProcessor
{
public:
    explicit FixedColorProcessor(QColor result)
        : m_result(result)
    {
    }
    QColor ProcessColor(const QColor&, const std::string&) override { return m_result; }

private:
    QColor m_result;
};

} // namespace viewertest

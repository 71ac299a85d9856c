#pragma once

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

#pragma once

#include "imageprocessing/VexaImgProc/engine/ProcessorInterfaces.h"
#include "Module/Filtering/Device/OpenCLDevice.h"

#include <memory>
#include <string>

namespace vexafilter {

class OpenCLQueue;

// The engine's image processor on the OpenCL device. A filter text is
// accepted when it is a JSON object. The colour stages pass the image
// through; with sharpening on, the pixel rectangle is sharpened with the
// laplacian scaled by the colour filter's "sharpness".
class ImageProcessorImp : public VexaImgProc::IImageProcessor
{
public:
    explicit ImageProcessorImp(std::shared_ptr<OpenCLQueue> queue);
    ~ImageProcessorImp() override;
    ImageProcessorImp(const ImageProcessorImp&) = delete;
    ImageProcessorImp& operator=(const ImageProcessorImp&) = delete;

    bool Prepare(const std::string& colorFilter, const std::string& levelsCurvesFilter,
                 const std::string& thirdFilter) override;
    // 8-bit images of 1, 3 or 4 channels (alpha is kept); false for others,
    // before Prepare succeeded, or when the device fails.
    bool Process(cv::Mat& image, bool sharpen, const QRectF& rect) override;
    void SetHistogramConsumer(std::unique_ptr<VexaImgProc::IHistogramConsumer> consumer) override;

    const OpenCLDeviceInfo& Device() const;
    float Sharpness() const { return m_sharpness; }

private:
    bool BuildKernel();

    struct Kernel;
    std::shared_ptr<OpenCLQueue> m_queue;
    std::unique_ptr<Kernel> m_kernel;
    std::unique_ptr<VexaImgProc::IHistogramConsumer> m_histogramConsumer;
    bool m_prepared = false;
    float m_sharpness = 0.0f;
};

// The engine's colour processor: a colour passes through a filter text
// that is a JSON object; any other text gives an invalid colour.
class ColorProcessorImp : public VexaImgProc::IColorProcessor
{
public:
    explicit ColorProcessorImp(std::shared_ptr<OpenCLQueue> queue);
    ~ColorProcessorImp() override;
    QColor Process(const QColor& input, const std::string& filterText) override;
    const OpenCLDeviceInfo& Device() const;

private:
    std::shared_ptr<OpenCLQueue> m_queue;
};

} // namespace vexafilter

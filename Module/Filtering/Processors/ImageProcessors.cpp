/*
 * Drives the device filters for the live preview and for single colours. The preview uploads an
 * image once, writes the first pass back so the histogram consumer can copy from it, then
 * continues on the device and writes the final result over it. Single colours travel as packed
 * 32-bit words through a filter's one-pixel path.
 */
#include "Module/Filtering/Processors/ImageProcessors.h"

#include "Module/Filtering/Processors/CVMatHostAdapter.h"

namespace VexaImgProc {

ImageProcessorImp::ImageProcessorImp(std::shared_ptr<orbq::filters::IFilterContext> context,
                                     std::shared_ptr<orbq::filters::IFilter> firstColor,
                                     std::shared_ptr<orbq::filters::IFilter> secondColor,
                                     std::shared_ptr<orbq::filters::IFilter> sharpen)
    : m_context(std::move(context))
    , m_firstColor(std::move(firstColor))
    , m_secondColor(std::move(secondColor))
    , m_sharpen(std::move(sharpen))
{
}

ImageProcessorImp::~ImageProcessorImp()
{
    // The consumer's worker stops before the filters and the context go.
    m_histogramConsumer.reset();
}

bool ImageProcessorImp::SetParameters(const std::string& first, const std::string& second,
                                      const std::string& sharpen)
{
    // Parameters are applied in turn without rollback: if the second text is refused, the first
    // filter already holds its new values and the sharpen filter still has its old ones.
    if (!m_firstColor->SetParameters(first))
        return false;
    if (!m_secondColor->SetParameters(second))
        return false;
    return m_sharpen->SetParameters(sharpen);
}

bool ImageProcessorImp::Process(cv::Mat image, bool skipSharpen, const cv::Rect& region)
{
    // The matrix is passed by value but shares its pixels, so the downloads below reach the
    // caller's image.
    orbq::filters::CVMatHostAdapter host(image);
    const std::shared_ptr<orbq::filters::IFilterImage> uploaded = m_context->NewImageFromHost(&host);
    if (!uploaded)
        return false;
    const std::shared_ptr<orbq::filters::IFilterImage> firstPass = m_firstColor->Apply(uploaded.get());
    if (!firstPass || !firstPass->Download(&host))
        return false;

    if (m_histogramConsumer) {
        // A region reaching outside the image is clipped to it.
        const cv::Rect clipped = region & cv::Rect(0, 0, image.cols, image.rows);
        // The clone is needed because the final download overwrites these pixels. A region at x
        // 90, 20 wide, on an image 100 wide is cut to 10 columns; one wholly outside sends an
        // empty matrix.
        m_histogramConsumer->Consume(clipped.area() > 0 ? image(clipped).clone() : cv::Mat());
    }

    // The second pass reads the first pass's device image, so nothing is uploaded again.
    std::shared_ptr<orbq::filters::IFilterImage> result = m_secondColor->Apply(firstPass.get());
    if (result && !skipSharpen)
        result = m_sharpen->Apply(result.get());
    return result && result->Download(&host);
}

void ImageProcessorImp::SetHistogramConsumer(std::unique_ptr<IHistogramImageConsumer> consumer)
{
    // The previous consumer is destroyed here; an empty pointer turns the histogram step off.
    m_histogramConsumer = std::move(consumer);
}

ColorProcessorImp::ColorProcessorImp(std::shared_ptr<orbq::filters::IFilterContext> context,
                                     std::shared_ptr<orbq::filters::IFilter> color)
    : m_context(std::move(context))
    , m_color(std::move(color))
{
}

QColor ColorProcessorImp::ProcessColor(const QColor& color, const std::string& parameters)
{
    // The parameters stay in the filter after the call. An invalid QColor tells the caller that
    // they were refused or the device step failed.
    if (!m_color->SetParameters(parameters))
        return QColor();
    std::uint32_t output = 0;
    if (!m_color->ApplyToPixel(PixelWord(color), output))
        return QColor();
    return ColorOfWord(output);
}

std::uint32_t PixelWord(const QColor& color)
{
    // Opaque red 16, green 32, blue 48 gives 0xFF102030.
    return (std::uint32_t(color.alpha()) << 24) | (std::uint32_t(color.red()) << 16)
           | (std::uint32_t(color.green()) << 8) | std::uint32_t(color.blue());
}

QColor ColorOfWord(std::uint32_t word)
{
    // Alpha needs no mask, as shifting an unsigned 32-bit word by 24 leaves just its top byte.
    return QColor(int((word >> 16) & 0xFF), int((word >> 8) & 0xFF), int(word & 0xFF), int(word >> 24));
}

} // namespace VexaImgProc

/*
 * Copies images one at a time into a single reused YUV 4:2:0 frame by way of a colour table.
 * Create sizes that frame from image 0 and fails early on unusable input; GetFrame then overwrites
 * the same frame at each call, so its earlier picture is lost once the next one is asked for.
 */
#include "video/exporter/EncoderFrameSource.h"

#include "imageprocessing/vimage/IImageArray.h"

namespace vvideo {

EncoderFrameSource::EncoderFrameSource(std::shared_ptr<vimage::IImageArray> images, std::vector<uint8_t> table,
                                       AVFramePtr frame)
    : m_images(std::move(images))
    , m_table(std::move(table))
    , m_frame(std::move(frame))
{
}

std::unique_ptr<EncoderFrameSource> EncoderFrameSource::Create(std::shared_ptr<vimage::IImageArray> images,
                                                               const std::vector<uint8_t>& table)
{
    if (!images || images->Count() == 0 || table.size() != kYuvTableBytes)
        return {};
    const std::shared_ptr<vimage::IImage> first = images->GetImage(0);
    if (!first)
        return {};
    AVFramePtr frame = AllocateYuv420Frame(first->Width(), first->Height());
    if (!frame)
        return {};
    // The images pointer is moved only here, after image 0 has been read through it.
    return std::unique_ptr<EncoderFrameSource>(new EncoderFrameSource(std::move(images), table, std::move(frame)));
}

AVFrame* EncoderFrameSource::GetFrame(size_t index)
{
    const std::shared_ptr<vimage::IImage> image = m_images->GetImage(index);
    if (!image || !FillYuv420FromTable(m_frame.get(), image, m_table))
        return nullptr;
    return m_frame.get();
}

int EncoderFrameSource::GetWidth() const
{
    return m_frame->width;
}

int EncoderFrameSource::GetHeight() const
{
    return m_frame->height;
}

} // namespace vvideo

/*
 * Copies a video's frames, read as luma and resized, one by one into a raw-coded stream on a
 * worker, then offers that stream as an image array. Start hands the inputs to the worker through
 * plain members, so it joins the old worker first and launches the new one last. The worker
 * publishes the finished cache under m_mutex, where GetCache picks it up.
 */
#include "video/processing/import/SmallGrayCacheGenerator.h"

#include "Sources/Utils/vstreams/IStream.h"
#include "imageprocessing/vimage/ImageActionArray.h"
#include "imageprocessing/vimageactions/CvResizeAction.h"
#include "imageprocessing/vimagecodecs/RawCodec.h"
#include "imageprocessing/vimagelegacy/ImageStreamFiller.h"
#include "imageprocessing/vimagelegacy/LegacyAdapter.h"
#include "video/arrays/VideoImageArray.h"

#include <utility>

namespace revidovuz {

SmallGrayCacheGenerator::SmallGrayCacheGenerator(ICacheGenerationDelegate* delegate, int32_t targetWidth)
    : m_targetWidth(targetWidth), m_delegate(delegate)
{
}

SmallGrayCacheGenerator::~SmallGrayCacheGenerator()
{
    // Joins without setting m_stop, so unless Stop was called this lasts until the worker has gone
    // through the video.
    if (m_worker.joinable())
        m_worker.join();
}

void SmallGrayCacheGenerator::Start(vvideo::SharedVideo video, vvideo::SharedVideoFrameConverter converter,
                                    std::shared_ptr<vstreams::IStream> stream, StreamSource retryStream)
{
    if (m_worker.joinable())
        m_worker.join();
    m_video = std::move(video);
    m_source = std::make_shared<vvideo::VideoImageArrayImp>(m_video, std::move(converter), true, false);
    m_stream = std::move(stream);
    m_retryStream = std::move(retryStream);
    m_worker = std::thread(&SmallGrayCacheGenerator::Run, this);
}

void SmallGrayCacheGenerator::Wait()
{
    if (m_worker.joinable())
        m_worker.join();
}

std::shared_ptr<vimage::IImageArray> SmallGrayCacheGenerator::GetCache()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cache;
}

void SmallGrayCacheGenerator::Run()
{
    const std::shared_ptr<vimage::IImageArray> frames = vimage::CreateImageActionArray(
        m_source, std::make_shared<vimage::opencv::CvResizeAction>(vimage::opencv::ToWidth, m_targetWidth));
    const auto makeFiller = [](std::shared_ptr<vstreams::IStream> stream) {
        return vimage::legacy::CreateImageStreamFiller(std::move(stream), vimage::CreateRawEncoder(),
                                                       vimage::CreateRawDecoder());
    };
    std::shared_ptr<vimage::legacy::ImageStreamFiller> filler = makeFiller(m_stream);
    const size_t count = frames ? frames->Count() : 0;
    for (size_t i = 0; i < count; ++i) {
        if (m_stop)
            return;
        const std::shared_ptr<vimage::IImage> frame = frames->GetImage(i);
        if (!frame) {
            if (m_delegate)
                m_delegate->OnCacheGenerationError(0);
            return;
        }
        // A stream that could not be made counts as one that refuses the
        // frame: the operator may free the folder and try again.
        if (!filler || !filler->Append(frame)) {
            if (!m_delegate)
                return;
            // The loop repeats the same frame rather than skip it, which keeps cache position i
            // equal to video frame i.
            bool added = false;
            while (!added && !m_stop && m_delegate->OnCacheGenerationError(1) != 0) {
                // No filler means nothing has been written yet, so a new stream loses no frame; an
                // existing filler keeps its stream and is given the frame again.
                if (!filler && m_retryStream) {
                    m_stream = m_retryStream();
                    filler = makeFiller(m_stream);
                }
                added = filler && filler->Append(frame);
            }
            if (!added)
                return;
        }
        // For 61 frames this reports at 0, 30 and 60 as 0, 0.5 and 1; for 100 frames the last
        // report is 90 / 99.
        if (i % 30 == 0 && m_delegate)
            m_delegate->OnCacheGenerationProgress(count > 1 ? double(i) / double(count - 1) : 0.0);
    }
    if (m_stop)
        return;
    if (filler)
        filler->Flush();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cache = vimage::legacy::CreateLegacyAdapter(filler);
    }
    // Called with m_mutex released, because the completion handler calls GetCache, which locks it.
    if (m_delegate)
        m_delegate->OnCacheGenerationComplete();
}

} // namespace revidovuz

#include "Sources/Utils/Tasks/AsyncJobs/AsyncJobRunner.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/IImageAction.h"
#include "imageprocessing/vimagecodecs/CvCodecs.h"
#include "video/processing/DetectSequenceDirection.h"

#include <vector>

AsyncJobRunner::AsyncJobRunner() = default;

AsyncJobRunner::~AsyncJobRunner()
{
    if (m_thread && m_thread->joinable())
        m_thread->join();
    std::lock_guard<std::mutex> lock(m_listenerLock);
    m_listener.reset();
}

void AsyncJobRunner::Start(const QStringList& paths, std::shared_ptr<vimage::IImageAction> action)
{
    if (m_thread && m_thread->joinable())
        m_thread->join();
    m_result = true;
    m_thread = std::make_unique<std::thread>(&AsyncJobRunner::Job, this, paths, std::move(action));
}

void AsyncJobRunner::SetListener(std::weak_ptr<IAsyncJobListener> listener)
{
    std::lock_guard<std::mutex> lock(m_listenerLock);
    m_listener = std::move(listener);
}

std::shared_ptr<vimage::IImage> AsyncJobRunner::OpenColorImage(const QString& path)
{
    std::shared_ptr<vimage::IImage> image = vimage::opencv::LoadImage(path.toStdString());
    if (!image)
        return {};
    const int bytesPerPixel = image->BytesPerPixel();
    if (bytesPerPixel != 3 && bytesPerPixel != 4)
        return {};
    return image;
}

bool AsyncJobRunner::ImageHasAlpha(const QString& path, bool& failed)
{
    const auto image = OpenColorImage(path);
    failed = !image;
    return image && image->HasAlpha();
}

void AsyncJobRunner::NotifyProgress(float fraction)
{
    if (const auto listener = Listener())
        listener->OnProgress(fraction);
}

std::shared_ptr<IAsyncJobListener> AsyncJobRunner::Listener()
{
    std::lock_guard<std::mutex> lock(m_listenerLock);
    return m_listener.lock();
}

void AsyncJobRunner::Job(AsyncJobRunner* runner, QStringList paths, std::shared_ptr<vimage::IImageAction> action)
{
    // An empty list has no first photo to compare against: it fails like a
    // photo that cannot be loaded.
    if (!action || paths.isEmpty()) {
        runner->NotifyFinished(true);
        return;
    }
    const auto first = OpenColorImage(paths.front());
    if (!first) {
        runner->NotifyFinished(true);
        return;
    }

    const auto engine = VexaImgProc::GetImgProcLib();
    engine->Caches().ReopenCaches();
    std::vector<cv::Mat> matrices;
    matrices.reserve(static_cast<size_t>(paths.size()));
    int done = 0;
    for (const QString& path : paths) {
        const auto photo = OpenColorImage(path);
        if (!photo || !first->IsSameLayout(photo.get())) {
            runner->NotifyFinished(true);
            return;
        }
        const auto out = action->Apply(photo.get());
        if (!out) {
            runner->NotifyFinished(true);
            return;
        }
        engine->Caches().AddImage(out);
        matrices.push_back(vimage::opencv::ToMat(out.get()));
        ++done;
        runner->NotifyProgress(static_cast<float>(done) / static_cast<float>(paths.size()));
    }
    runner->m_result = DetectSequenceDirection(matrices);
    runner->NotifyFinished(false);
}

void AsyncJobRunner::NotifyFinished(bool failed)
{
    if (failed)
        VexaImgProc::GetImgProcLib()->Reset();
    if (const auto listener = Listener()) {
        const AsyncJobStatus status{!failed, m_result};
        listener->OnFinished(&status);
    }
}

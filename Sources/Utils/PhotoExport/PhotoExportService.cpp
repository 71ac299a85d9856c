#include "Sources/Utils/PhotoExport/PhotoExportService.h"

#include "Module/Filtering/View3DHelpers/ParamsAggregator.h"
#include "video/processing/export/ProcessedFrameExporter.h"

#include <algorithm>

namespace revidovuz {

namespace {

// The service whose job runs on this thread. Known from the job's first
// instruction, unlike the id in m_job, which the starting thread stores only
// after the job may already have called back.
thread_local const PhotoExportService* t_jobOf = nullptr;

} // namespace

PhotoExportService::~PhotoExportService()
{
    std::lock_guard<std::mutex> lock(m_jobMutex);
    if (!m_job.joinable())
        return;
    // A detached export would outlive the owner that its callbacks reach.
    if (t_jobOf == this)
        m_job.detach();
    else
        m_job.join();
}

bool PhotoExportService::ExportAsync(AsyncPhotoParams params)
{
    if (t_jobOf == this)
        return false;
    std::lock_guard<std::mutex> lock(m_jobMutex);
    if (m_job.joinable())
        m_job.join();
    m_job = std::thread([this, params = std::move(params)]() mutable {
        t_jobOf = this;
        Export(std::move(params));
    });
    return true;
}

void PhotoExportService::Export(AsyncPhotoParams params)
{
    const auto onProgress = params.onProgress;
    const auto onFinished = params.onFinished;
    auto progress = [&onProgress](double fraction) {
        if (onProgress)
            onProgress(fraction);
    };
    auto finished = [&onFinished](bool succeeded) {
        if (onFinished)
            onFinished(succeeded);
    };

    const std::vector<AngleFolder>& items = params.settings.aspects;
    const auto valid =
        std::count_if(items.begin(), items.end(), [](const AngleFolder& item) { return item.angle >= 0; });
    if (valid == 0 || !params.settings.accepted) {
        progress(1.0);
        finished(false);
        return;
    }

    // One pipeline for all angles: it processes only the frames it saves.
    const auto exporter = params.engine
        ? CreateProcessedFrameExporter(params.settings, std::make_shared<ParamsAggregator>(params.engine))
        : nullptr;
    bool ok = true;
    double done = 0.0;
    for (const AngleFolder& item : items) {
        params.outputPath = item.file;
        if (item.angle < 0)
            continue;
        const bool saved = exporter
            && exporter->SaveFrameAtAngle(static_cast<float>(item.angle), params.outputPath.toStdString());
        done += 1.0 / static_cast<double>(valid);
        progress(done);
        ok = ok && saved;
        if (!ok) {
            progress(1.0);
            break;
        }
    }
    finished(ok);
}

} // namespace revidovuz

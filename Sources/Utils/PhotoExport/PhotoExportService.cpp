#include "Sources/Utils/PhotoExport/PhotoExportService.h"

#include "video/processing/PhotoExporter.h"

#include <algorithm>

namespace revidovuz {

PhotoExportService::~PhotoExportService()
{
    // A detached export would outlive the owner that its callbacks reach.
    if (m_job.joinable() && m_job.get_id() != std::this_thread::get_id())
        m_job.join();
    else if (m_job.joinable())
        m_job.detach();
}

bool PhotoExportService::ExportAsync(AsyncPhotoParams params)
{
    if (m_job.joinable()) {
        if (m_job.get_id() == std::this_thread::get_id())
            return false;
        m_job.join();
    }
    m_job = std::thread(&PhotoExportService::Export, std::move(params));
    return true;
}

void PhotoExportService::Export(AsyncPhotoParams params)
{
    PhotoOutputSettings settings;
    settings.width = params.width;
    settings.height = params.height;
    settings.flags = params.flags;
    settings.options = params.options;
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

    const auto valid = std::count_if(params.items.begin(), params.items.end(),
                                     [](const PhotoExportItem& item) { return item.angleDegrees >= 0; });
    if (valid == 0 || !params.flags[AsyncPhotoParams::ExportPhotosFlag]) {
        progress(1.0);
        finished(false);
        return;
    }

    bool ok = true;
    double done = 0.0;
    for (const PhotoExportItem& item : params.items) {
        params.outputPath = item.path;
        if (item.angleDegrees < 0)
            continue;
        const auto exporter = MakePhotoExporter(settings, params.engine);
        const bool saved = exporter
            && exporter->SaveAtAngle(static_cast<float>(item.angleDegrees), params.outputPath.toStdString());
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

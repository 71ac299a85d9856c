#pragma once

#include "Sources/Utils/ExportSettings/ExportPhotoSettings.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace VexaImgProc {
class ImgProcLib;
}

namespace revidovuz {

struct AsyncPhotoParams
{
    std::shared_ptr<VexaImgProc::ImgProcLib> engine;
    // The confirmed dialog's record: nothing is written unless accepted.
    // One photo per aspect with angle >= 0, into its file; the others are
    // skipped.
    ExportPhotoSettings settings;
    // The file of the photo being written.
    QString outputPath;
    // Both run on the export thread; either may be empty.
    std::function<void(double fraction)> onProgress;
    std::function<void(bool succeeded)> onFinished;
};

// Writes the photos of the engine's current 3D View at the requested angles
// as JPEG files, processed as the viewer shows them, on a thread of its own.
// Progress rises in equal steps over the items written and jumps to 1.0 at
// the first failure, which ends the export; then onFinished tells the outcome. One export at a time: a new one
// waits for the previous. Destruction waits for the running export.
class PhotoExportService
{
public:
    PhotoExportService() = default;
    ~PhotoExportService();
    PhotoExportService(const PhotoExportService&) = delete;
    PhotoExportService& operator=(const PhotoExportService&) = delete;

    // Joins the previous export, then starts this one. Refused (false,
    // nothing started) from the export thread itself, which cannot wait for
    // its own end.
    bool ExportAsync(AsyncPhotoParams params);
    // The export itself, on the calling thread.
    static void Export(AsyncPhotoParams params);

private:
    // Held while the job thread is joined or replaced: the new job may call
    // back before the thread object has reached m_job.
    std::mutex m_jobMutex;
    std::thread m_job;
};

} // namespace revidovuz

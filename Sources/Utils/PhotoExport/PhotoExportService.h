#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace VexaImgProc {
class ImgProcLib;
}

namespace revidovuz {

// One photo of an export.
struct PhotoExportItem
{
    int32_t reserved = 0;
    QString path;
    // Degrees around the object; a negative angle skips the item.
    int32_t angleDegrees = 0;
};

struct AsyncPhotoParams
{
    // Index in flags of the switch without which nothing is written.
    static constexpr size_t ExportPhotosFlag = 1;

    std::shared_ptr<VexaImgProc::ImgProcLib> engine;
    int32_t width = 0;
    int32_t height = 0;
    std::array<uint8_t, 4> flags{};
    std::array<int32_t, 2> options{};
    // The path of the item being written.
    QString outputPath;
    std::vector<PhotoExportItem> items;
    // Both run on the export thread; either may be empty.
    std::function<void(double fraction)> onProgress;
    std::function<void(bool succeeded)> onFinished;
};

// Writes the photos of the engine's current series at the requested angles
// as JPEG files, on a thread of its own. Progress rises in equal steps over
// the items written and jumps to 1.0 at the first failure, which ends the
// export; then onFinished tells the outcome. One export at a time: a new one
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

/*
 * Encodes the images one after another into the scratch stream, then lets the ZIP archive read
 * them back from it on commit. Run and RunAsync both lead to Job, which has Pack build the archive
 * under a free sibling name and renames it to the target once the commit has succeeded. The
 * archive entries are windows on the scratch stream, so its contents must stay untouched until
 * Pack returns.
 */
#include "imageprocessing/vimagezip/ImageZipPacker.h"

#include "Sources/Utils/Helpers/SequentialFileNamer.h"
#include "Sources/Utils/vstreams/FileUtils.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"

#include <cstdio>
#include <random>

namespace vimage {

namespace {

// A name beside the target that nothing uses yet.
std::string FreeSiblingPath(const std::string& path)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char tag[32];
        // For "a.zip" and the random value 42 the candidate is "a.zip.0000002a.part". After 100
        // taken names the result is empty, which Job treats as a failure.
        std::snprintf(tag, sizeof(tag), ".%08x.part", static_cast<unsigned>(random()));
        const std::string candidate = path + tag;
        if (!vstreams::FileExists(candidate))
            return candidate;
    }
    return {};
}

} // namespace

void ImageZipPackerImp::Report(double fraction) const
{
    if (m_params.onProgress)
        m_params.onProgress(fraction);
}

bool ImageZipPackerImp::Pack(const std::string& archivePath)
{
    auto archive = vzip::OpenArchive(archivePath);
    if (!archive)
        return false;
    const size_t count = m_params.images->Count();
    vutil::SequentialFileNamer names(m_params.prefix, m_params.digits, m_params.suffix);
    int64_t offset = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto image = m_params.images->GetImage(i);
        if (!image)
            return false;
        // Sets the position anew for each image, so it does not matter where the encoder left it.
        // Images of 100 and 50 bytes get the windows 0..99 and 100..149.
        if (m_params.scratch->Seek(offset) != offset)
            return false;
        const size_t written = m_params.encoder->Encode(*image, m_params.scratch);
        if (written < 1)
            return false;
        // The archive reads each image through its window at commit time.
        auto entry = vstreams::MakeSubStream(m_params.scratch, offset, static_cast<int64_t>(written));
        if (!entry || !archive->AddEntry(names.Next(), entry, m_params.entryOptions))
            return false;
        offset += static_cast<int64_t>(written);
        // With 4 images the steps are 0.125, 0.25, 0.375 and 0.5.
        Report(0.5 * static_cast<double>(i + 1) / static_cast<double>(count));
    }
    Report(0.5);
    // Maps the archive's own fraction onto the second half: 0.4 is reported as 0.7.
    const bool committed = archive->Commit([this](double fraction) { Report(0.5 + 0.5 * fraction); });
    // Marks the end of the work, not success; that is told by the return value.
    Report(1.0);
    return committed;
}

bool ImageZipPackerImp::Job()
{
    const std::string partPath = FreeSiblingPath(m_params.zipPath);
    if (partPath.empty())
        return false;
    // The archive is released (and an uncommitted one removes its file)
    // before the finished file takes the target's place.
    bool packed = Pack(partPath);
    // Both names lie in one folder, so the rename need not move data between file systems.
    if (packed && std::rename(partPath.c_str(), m_params.zipPath.c_str()) != 0)
        packed = false;
    if (!packed && vstreams::FileExists(partPath))
        vstreams::RemoveFile(partPath);
    return packed;
}

bool ImageZipPackerImp::Run()
{
    // Job uses the one scratch stream, so a worker still running must end first.
    m_worker.Join();
    return Job();
}

void ImageZipPackerImp::RunAsync(std::function<void(bool)> onFinished)
{
    m_worker.Start([this]() { return Job(); }, std::move(onFinished));
}

std::unique_ptr<IImageZipPacker> CreateImageZipPacker(const ImageZipPackerParams& params)
{
    // Pack uses images, encoder and scratch without checking them again; only onProgress may be
    // left empty, as Report tests it.
    if (!params.images || params.images->Count() == 0 || !params.encoder || !params.scratch
        || params.zipPath.empty())
        return {};
    return std::make_unique<ImageZipPackerImp>(params);
}

} // namespace vimage

/*
 * Encodes the images of an array one after another into numbered files and stops at the first
 * failure. Run and RunAsync share Job and both join the worker first, so two runs of one writer do
 * not overlap. Progress is reported on the thread that runs Job.
 */
#include "imageprocessing/vimageexport/ImageFolderWriter.h"

#include "Sources/Utils/Helpers/SequentialFileNamer.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"

namespace vimage {

bool ImageFolderWriterImp::Job()
{
    const size_t count = m_params.images->Count();
    vutil::SequentialFileNamer names(m_params.prefix, m_params.digits, m_params.suffix);
    for (size_t i = 0; i < count; ++i) {
        const auto image = m_params.images->GetImage(i);
        // Tested before the file is opened, so a missing image neither creates nor truncates a
        // file.
        if (!image)
            return false;
        size_t written = 0;
        {
            const auto stream =
                vstreams::OpenFileStream(names.Next(), vstreams::OpenMode::Write | vstreams::OpenMode::Truncate);
            if (!stream)
                return false;
            written = m_params.encoder->Encode(*image, stream);
        } // the file is closed here
        // With 4 images the first call passes 0.25 and the last 1.0.
        if (m_params.onProgress)
            m_params.onProgress(static_cast<double>(i + 1) / static_cast<double>(count));
        if (written < 1)
            return false;
    }
    return true;
}

bool ImageFolderWriterImp::Run()
{
    m_worker.Join();
    return Job();
}

void ImageFolderWriterImp::RunAsync(std::function<void(bool)> onFinished)
{
    m_worker.Start([this]() { return Job(); }, std::move(onFinished));
}

std::unique_ptr<IImageFolderWriter> CreateImageFolderWriter(const ImageFolderWriterParams& params)
{
    if (!params.images || params.images->Count() == 0 || !params.encoder)
        return {};
    return std::make_unique<ImageFolderWriterImp>(params);
}

} // namespace vimage

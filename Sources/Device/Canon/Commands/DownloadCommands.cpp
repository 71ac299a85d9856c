/*
 * Fetches pictures, videos and live-view frames through the SDK. The steps form a chain on one
 * result code: the first failure skips the steps that depend on it, while the cleanup still runs.
 * Results go into the model before the event that announces them, because handlers run on this
 * same thread and may read them at once. An item command gives up its directory item through
 * ReleaseItem, at the latest in its destructor.
 */
#include "Sources/Device/Canon/Commands/Commands.h"

#include "Sources/Utils/PathContainment/ContainedPath.h"

#include <QFile>
#include <QString>

#include <cstring>

namespace canon {

namespace {

constexpr int32_t kProgressOption = 2;
constexpr int32_t kCreateAlways = 1;
constexpr int32_t kReadWrite = 2;
constexpr int32_t kSeekFromBegin = 1;
constexpr uint64_t kLiveViewCapacity = 2097152;
// A picture held in memory larger than this is refused before allocation.
constexpr uint64_t kLargestPicture = uint64_t(1) << 30;
constexpr uint32_t kEvfZoom = 0x507;
constexpr uint32_t kEvfZoomRect = 0x541;

namespace err {
constexpr sdk::EdsError kMemAllocFailed = 0x03;
constexpr sdk::EdsError kFileNamingNa = 0x2E;
constexpr sdk::EdsError kStreamEndOfStream = 0xAC;
} // namespace err

// Length, rewind and data pointer of a stream holding downloaded bytes;
// fails with the first failing call's code, or "end of stream" when empty.
sdk::EdsError ReadStream(sdk::IEds& eds, sdk::EdsRef stream, const uint8_t*& bytes, uint64_t& length)
{
    // The pointer found here refers to the stream's own memory, so callers must use the bytes
    // before releasing the stream. On failure bytes stays null, though length may already be set.
    length = 0;
    bytes = nullptr;
    sdk::EdsError code = eds.GetLength(stream, &length);
    if (code == sdk::code::kOk)
        code = eds.Seek(stream, 0, kSeekFromBegin);
    const void* pointer = nullptr;
    if (code == sdk::code::kOk)
        code = eds.GetPointer(stream, &pointer);
    if (code == sdk::code::kOk && (length == 0 || !pointer))
        code = err::kStreamEndOfStream;
    if (code == sdk::code::kOk)
        bytes = static_cast<const uint8_t*>(pointer);
    return code;
}

} // namespace

IItemCommand::~IItemCommand() { ReleaseItem(); }

void IItemCommand::ReleaseItem()
{
    if (m_item && m_eds)
        m_eds->Release(m_item);
    // Nulling the item makes the destructor's later call do nothing, so an item released during
    // Execute is not released twice.
    m_item = nullptr;
}

sdk::EdsError DownloadPicture::Execute(CameraModel& model)
{
    sdk::IEds& eds = model.Eds();
    sdk::EdsDirectoryItemInfo info;
    std::memset(&info, 0, sizeof info);
    sdk::EdsError code = eds.GetDirectoryItemInfo(m_item, &info);
    // Exactly 1073741824 bytes still passes; one byte more fails before the start event and before
    // any stream exists.
    if (code == sdk::code::kOk && info.size > kLargestPicture)
        code = err::kMemAllocFailed;
    if (code == sdk::code::kOk)
        PostEvent(EventProcessing::kDownloadStarted);

    sdk::EdsRef stream = nullptr;
    if (code == sdk::code::kOk)
        code = eds.CreateMemoryStream(info.size, &stream);
    if (code == sdk::code::kOk)
        code = eds.SetProgressCallback(stream, &ICommand::OnProgress, kProgressOption, this);
    if (code == sdk::code::kOk)
        code = eds.Download(m_item, info.size, stream);
    if (code == sdk::code::kOk)
        code = eds.DownloadComplete(m_item);
    if (code == sdk::code::kOk) {
        const uint8_t* bytes = nullptr;
        uint64_t length = 0;
        code = ReadStream(eds, stream, bytes, length);
        if (code == sdk::code::kOk)
            model.SetPictureBuffer(bytes, static_cast<size_t>(length));
    }
    // Reached on every outcome, and only after the model has been given the bytes, which go away
    // with the stream. The stream is still null if its creation was never reached.
    ReleaseItem();
    if (stream)
        eds.Release(stream);
    if (code == sdk::code::kOk)
        PostEvent(EventProcessing::kPictureBytesReady);
    return code;
}

sdk::EdsError DownloadPictureToFile::Execute(CameraModel& model) { return DownloadToFile(model, false); }

sdk::EdsError DownloadVideo::Execute(CameraModel& model) { return DownloadToFile(model, true); }

sdk::EdsError DownloadPictureToFile::DownloadToFile(CameraModel& model, bool video)
{
    sdk::IEds& eds = model.Eds();
    sdk::EdsDirectoryItemInfo info;
    std::memset(&info, 0, sizeof info);
    sdk::EdsError code = eds.GetDirectoryItemInfo(m_item, &info);

    // The camera names the file: only a plain name inside the folder is
    // accepted.
    std::string path;
    if (code == sdk::code::kOk) {
        // The length is capped at the array size, so a name that fills the whole array without a
        // terminating zero is not read past its end.
        const std::string name(info.fileName, strnlen(info.fileName, sizeof info.fileName));
        if (!vpath::ContainedPath(m_folder, name, path))
            code = err::kFileNamingNa;
    }
    if (code == sdk::code::kOk)
        PostEvent(EventProcessing::kDownloadStarted);

    // Kept as a local because utf16() returns a pointer into this string, which must stay alive
    // during the call below.
    const QString qpath = QString::fromStdString(path);
    sdk::EdsRef stream = nullptr;
    if (code == sdk::code::kOk)
        code = eds.CreateFileStream(reinterpret_cast<const char16_t*>(qpath.utf16()), kCreateAlways, kReadWrite,
                                    &stream);
    if (code == sdk::code::kOk && video)
        code = eds.SetProgressCallback(stream, &ICommand::OnProgress, kProgressOption, this);
    if (code == sdk::code::kOk)
        code = eds.Download(m_item, info.size, stream);
    if (code == sdk::code::kOk)
        code = eds.DownloadComplete(m_item);

    // FinishVideoItem needs the item still held, so for a video the stream goes first, then that
    // call, then the item. It runs after a failed download too, and its answer does not affect the
    // result.
    if (video) {
        if (stream)
            eds.Release(stream);
        eds.FinishVideoItem(m_item);
        ReleaseItem();
    } else {
        ReleaseItem();
        if (stream)
            eds.Release(stream);
    }
    // The stream, already released, serves here only as a sign that the file was created; when the
    // name was refused it is null and nothing on disk is removed.
    if (code != sdk::code::kOk) {
        // No partial file is left behind to be taken for a picture.
        if (stream)
            QFile::remove(qpath);
        return code;
    }
    model.SetDownloadedFile(qpath);
    PostEvent(EventProcessing::kFileReceived);
    return code;
}

sdk::EdsError DownloadLiveViewImage::Execute(CameraModel& model)
{
    sdk::IEds& eds = model.Eds();
    sdk::EdsRef stream = nullptr;
    sdk::EdsRef image = nullptr;
    sdk::EdsError code = eds.CreateMemoryStream(kLiveViewCapacity, &stream);
    if (code == sdk::code::kOk)
        code = eds.CreateEvfImageRef(stream, &image);
    if (code == sdk::code::kOk)
        code = eds.DownloadEvfImage(model.Camera(), image);
    if (code == sdk::code::kOk) {
        // Both reads go unchecked; the zeros stand if a call writes nothing. A rectangle of 100,
        // 50, 640, 480 gives the position 100, 50 and the rectangle of all four.
        int32_t zoom = 0;
        int32_t rect[4] = {0, 0, 0, 0};
        eds.GetPropertyData(image, kEvfZoom, 0, sizeof zoom, &zoom);
        eds.GetPropertyData(image, kEvfZoomRect, 0, sizeof rect, rect);
        model.SetValue(kEvfZoom, zoom);
        model.SetLiveViewZoom({rect[0], rect[1]}, {rect[0], rect[1], rect[2], rect[3]});

        uint64_t length = 0;
        code = eds.GetLength(stream, &length);
        if (code == sdk::code::kOk)
            code = eds.Seek(stream, 0, kSeekFromBegin);
        const void* pointer = nullptr;
        if (code == sdk::code::kOk)
            code = eds.GetPointer(stream, &pointer);
        // An empty frame leaves the model's buffer as it was, yet the code stays ok and the event
        // is still posted.
        if (code == sdk::code::kOk && length != 0 && pointer)
            model.SetLiveViewBuffer(static_cast<const uint8_t*>(pointer), static_cast<size_t>(length));
    }
    if (stream)
        eds.Release(stream);
    if (image)
        eds.Release(image);
    if (code == sdk::code::kOk)
        PostEvent(EventProcessing::kLiveViewImageReady);
    return code;
}

} // namespace canon

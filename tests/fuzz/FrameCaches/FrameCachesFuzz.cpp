// Frame cache indexes, the cache set's property and frame-list records and
// the older photo stream as they come from files: the first byte picks the
// reader, the rest is its input. Frames an index describes are read back.
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include "Sources/Utils/vstreams/QtStreams.h"
#include "Sources/Utils/vstreams/OpenMode.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

// Hands ImportFrames ready-made entries and one open stream. The cache gets it by plain pointer,
// so the object must outlive the import call.
class FileSource : public VexaImgProc::IFrameSource
{
public:
    std::vector<VexaImgProc::FrameEntry> entries;
    std::shared_ptr<vstreams::IFileStream> stream;
    std::vector<VexaImgProc::FrameEntry> Entries() const override { return entries; }
    std::shared_ptr<vstreams::IFileStream> Stream() const override { return stream; }
};

// The same bytes serve twice: first parsed as the index, then written out as the file that the
// described frames are read from.
void ReadIndexAndFrames(QByteArray& bytes, int type)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    std::vector<VexaImgProc::FrameRecord> records;
    std::vector<int32_t> order;
    // An index of 64 records goes on to the frame reads; one of 65 stops here.
    if (!VexaImgProc::ImageCache::ReadIndex(&device, records, order) || records.size() > 64)
        return;
    static QTemporaryDir dir;
    const QString path = dir.path() + "/frames.bin";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(bytes);
    // Closing flushes the buffered bytes, so the stream opened on this path below sees the whole
    // input.
    file.close();
    FileSource source;
    source.entries = VexaImgProc::ImageCache::DescribeFrames(records, 0, "raw", 0);
    source.stream = vstreams::OpenFileStream(path.toStdString(), vstreams::OpenMode::Read);
    VexaImgProc::ImageCache cache;
    if (!cache.OpenInMemory() || !cache.ImportFrames(type, &source, order))
        return;
    cv::Mat frame;
    // Positions run over the order list, not the records. With an empty order the loop does
    // nothing, yet GetFirst and GetLast are still called.
    for (size_t i = 0; i < order.size(); ++i)
        cache.GetImage(static_cast<int>(i), frame);
    cache.GetFirst(frame);
    cache.GetLast(frame);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // One engine serves the whole process, so whatever cases 2 to 4 leave in its caches is there
    // for the next input.
    static VexaImgProc::ImgProcLib engine;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    // A first byte of 7 gives 7 % 5 = 2, the property reader. Cases 0 and 1 differ only in the
    // type handed to ImportFrames.
    switch (data[0] % 5) {
    case 0: ReadIndexAndFrames(bytes, 0); break;
    case 1: ReadIndexAndFrames(bytes, 1); break;
    case 2: engine.Caches().ReadProperties(&device); break;
    case 3: engine.Caches().ReadFrameList(&device); break;
    default: engine.Caches().ImportLegacyPhotoStream(&device, 0, -1, -1, -1); break;
    }
    return 0;
}

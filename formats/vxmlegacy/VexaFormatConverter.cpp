/*
 * Converts a legacy photo session into a container in two stages joined by m_data. Loading copies
 * the session into memory and temporary streams, then closes it; writing hands those parts to a
 * container maker, saves, and reopens the result as an archive. Loading is lenient: once the file
 * opens, an unreadable part is left out or keeps its default. Writing is strict: a part that was
 * loaded and is then refused by the maker fails the conversion.
 */
#include "formats/vxmlegacy/VexaFormatConverter.h"

#include "formats/vxm/IVXMContainerMaker.h"
#include "formats/vxmlegacy/LegacyImageStore.h"
#include "formats/vxmlegacy/LegacyParameters.h"
#include "formats/vxmlegacy/PhotoSessionFile.h"
#include "formats/vxmlegacy/VideoCodecName.h"
#include "formats/vxmutils/Parameters.h"
#include "imageprocessing/vimagecontainer/ImageContainer.h"
#include "imageprocessing/vimageqt/QtImageConversions.h"
#include "Sources/Utils/vzip/IZipArchive.h"

#include <QImage>
#include <QImageReader>

#include <opencv2/imgproc.hpp>

#include <cctype>

namespace vexaformat {

namespace {

using legacy::LegacyImageStore;
using legacy::PhotoSessionFile;
using Progress = std::function<void(double)>;

constexpr int64_t kSignatureLength = 256;
constexpr int kPreviewMaxSize = 1024;
constexpr uint32_t kBackgroundFillColor = 0xFFFFFFFF;
// Longer endings are dropped entirely, not cut short.
constexpr size_t kMaxExtensionLength = 16;

// A null stream means the session has no usable video; the other fields count only when it is set.
struct LegacyVideo
{
    std::shared_ptr<vstreams::IFileStream> stream;
    std::string name;
    std::string codec;
    std::vector<int32_t> framesOrder;
};

// Both stores are meant to be present or absent together, with the order taken from the compressed
// one. Clear also drops the thumbnail, so that must be loaded after the photos.
struct LegacyImageSet
{
    std::unique_ptr<LegacyImageStore> preview;
    std::unique_ptr<LegacyImageStore> compressed;
    std::shared_ptr<vimage::IImage> thumbnail;
    std::vector<int32_t> order;

    void Clear()
    {
        preview.reset();
        compressed.reset();
        thumbnail.reset();
        order.clear();
    }
};

// Everything WriteContainer uses, since the session file is closed by then. The index and data of
// a mask are set as a pair. The static flag starts as true, which is what a session without that
// chunk means.
struct LegacySessionData
{
    std::shared_ptr<const vstreams::ITempFolder> folder;
    std::shared_ptr<PhotoSessionFile> reader = std::make_shared<PhotoSessionFile>();
    LegacyVideo video;
    LegacyImageSet images;
    legacy::LegacyPhotoParameters parameters;
    std::vector<uint8_t> arModelAttributes;
    std::vector<uint8_t> userMaskIndex;
    std::shared_ptr<vstreams::IStream> userMaskData;
    std::vector<uint8_t> sourceMaskIndex;
    std::shared_ptr<vstreams::IStream> sourceMaskData;
    bool staticObject = true;
    std::string sku;
};

// Calling an empty std::function throws, so an absent callback is skipped.
void Report(const Progress& progress, double value)
{
    if (progress)
        progress(value);
}

// The stored name becomes the temporary file's extension only as its last
// dot-separated part of letters and digits: a name is outside input and must
// not steer the path.
std::string ExtensionFromVideoName(const std::string& name)
{
    // "clip.MP4" gives "MP4", and a name without a dot is taken whole. "clip.mov/../x" leaves "/x"
    // after its last dot, and the slash makes the result empty.
    const size_t dot = name.rfind('.');
    std::string last = dot == std::string::npos ? name : name.substr(dot + 1);
    if (last.size() > kMaxExtensionLength)
        return {};
    // The cast matters: std::isalnum is undefined for negative char values, which non-ASCII bytes
    // can be.
    for (char c : last)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return {};
    return last;
}

// Convert runs LoadLegacySession and then WriteContainer. The folder must not be null, which the
// factory function at the end ensures.
class VexaFormatConverterImp : public IVexaFormatConverter
{
public:
    explicit VexaFormatConverterImp(std::shared_ptr<const vstreams::ITempFolder> folder)
    {
        m_data.folder = std::move(folder);
    }

    std::shared_ptr<vzip::IZipArchive> Convert(const std::string& legacyPath, const std::string& containerPath,
                                               Progress progress) override;

private:
    bool LoadLegacySession(const std::string& legacyPath, const Progress& progress);
    void ReadVideo(const Progress& progress);
    bool ReadImages(const Progress& progress);
    bool ReadNewLayoutImages(const Progress& progress);
    bool ReadOldLayoutImages(const Progress& progress);
    void ReadMasks(const Progress& progress);
    bool WriteContainer(IVXMContainerMaker& maker, const Progress& progress);
    bool AddMask(IVXMContainerMaker& maker, const std::string& name, const std::vector<uint8_t>& index,
                 const std::shared_ptr<vstreams::IStream>& data);

    LegacySessionData m_data;
};

// Fails only when the header is not legacy or the file does not open. The results of the later
// steps do not stop the load.
bool VexaFormatConverterImp::LoadLegacySession(const std::string& legacyPath, const Progress& progress)
{
    const QString path = QString::fromStdString(legacyPath);
    if (!legacy::HasLegacyHeader(path))
        return false;
    PhotoSessionFile& reader = *m_data.reader;
    // The reader lives as long as the converter, so a file left from an earlier call is closed
    // first.
    reader.Close();
    if (!reader.Open(path)) {
        reader.Close();
        return false;
    }
    ReadVideo(progress);
    // A failed old-layout read can leave half-filled stores, which WriteContainer would take for
    // the session's photos.
    if (!ReadImages(progress))
        m_data.images.Clear();
    // The result is ignored on purpose of being lenient: fields not reached keep their defaults
    // and the conversion goes on.
    legacy::ReadLegacyParameters(reader, m_data.parameters);
    if (!reader.ReadSku(m_data.sku))
        m_data.sku.clear();
    if (reader.HasChunk(legacy::kStaticObjectChunk))
        reader.ReadIsStaticObject(m_data.staticObject);
    // Must follow ReadImages, whose Clear would drop the thumbnail again.
    QImage thumbnail;
    if (reader.ReadPreview(thumbnail) && !thumbnail.isNull()) {
        // These four formats are passed on as they are; any other pixel layout becomes ARGB32
        // first.
        if (thumbnail.format() != QImage::Format_RGB32 && thumbnail.format() != QImage::Format_ARGB32
            && thumbnail.format() != QImage::Format_RGBA8888 && thumbnail.format() != QImage::Format_RGB888)
            thumbnail = thumbnail.convertToFormat(QImage::Format_ARGB32);
        m_data.images.thumbnail = vimage::opencv::FromQImage(thumbnail);
    }
    ReadMasks(progress);
    reader.Close();
    return true;
}

void VexaFormatConverterImp::ReadVideo(const Progress& progress)
{
    LegacyVideo& video = m_data.video;
    // Reset first, so each early return below means "no video".
    video.stream.reset();
    video.framesOrder.clear();
    PhotoSessionFile& reader = *m_data.reader;
    std::string name;
    if (!reader.ReadVideoName(name))
        return;
    auto stream = m_data.folder->CreateTempFile(ExtensionFromVideoName(name), false);
    if (!stream || !reader.CopyVideo(stream, progress))
        return;
    // Reached only after a complete copy, since the codec is probed from the temporary file's
    // contents by path.
    video.name = name;
    video.codec = ProbeVideoCodecName(stream->Path());
    video.stream = stream;
    // The order is optional: on failure it is left empty and the video is still used.
    reader.ReadFramesOrder(video.framesOrder);
}

bool VexaFormatConverterImp::ReadImages(const Progress& progress)
{
    if (!m_data.reader->HasChunkTable())
        return false;
    // Uses the same precedence as ReadLegacyParameters, so photos and settings come from the same
    // layout.
    if (m_data.reader->HasChunk(legacy::kNewLayoutMarkerChunk))
        return ReadNewLayoutImages(progress);
    return m_data.reader->HasChunk(legacy::kOldParametersChunk) && ReadOldLayoutImages(progress);
}

bool VexaFormatConverterImp::ReadNewLayoutImages(const Progress& progress)
{
    LegacyImageSet& images = m_data.images;
    images.Clear();
    Report(progress, 0.0);
    auto preview = std::make_unique<LegacyImageStore>(m_data.folder);
    QIODevice* device = m_data.reader->SeekChunkDevice(legacy::kPreviewStoreChunk);
    // The preview store fills the first half of the range: f = 0.5 reports 0.25.
    if (!device || !preview->ReadFromDevice(device, [&](double f) { Report(progress, (0 + 50 * f) / 100); })) {
        images.Clear();
        return false;
    }
    images.preview = std::move(preview);
    Report(progress, 0.5);
    auto compressed = std::make_unique<LegacyImageStore>(m_data.folder);
    device = m_data.reader->SeekChunkDevice(legacy::kCompressedStoreChunk);
    // Continues from 0.5 up to 0.98, so f = 0.5 reports (50 + 24) / 100 = 0.74. If this store
    // fails, the preview already read is dropped too, because one without the other cannot be
    // written.
    if (!device || !compressed->ReadFromDevice(device, [&](double f) { Report(progress, (50 + 48 * f) / 100); })) {
        images.Clear();
        return false;
    }
    // Taken before the move, which leaves `compressed` null.
    images.order = compressed->GetOrder();
    images.compressed = std::move(compressed);
    Report(progress, 1.0);
    return true;
}

bool VexaFormatConverterImp::ReadOldLayoutImages(const Progress& progress)
{
    LegacyImageSet& images = m_data.images;
    images.Clear();
    Report(progress, 0.0);
    // The header read must come straight after this seek; it leaves the device at the first photo.
    QIODevice* device = legacy::SeekOldLayout(*m_data.reader);
    legacy::OldParameterHeader header;
    if (!device || !legacy::ReadOldParameterHeader(device, header)) {
        Report(progress, 1.0);
        return false;
    }
    images.preview = std::make_unique<LegacyImageStore>(m_data.folder);
    images.compressed = std::make_unique<LegacyImageStore>(m_data.folder);
    const int64_t count = header.imageCount;
    // A session with no photos is a failure here, and the caller then clears the empty stores.
    bool ok = count >= 1;
    for (int64_t i = 0; ok && i < count; ++i) {
        // The photos lie back to back without lengths, so each decode must leave the device at the
        // start of the next. A count larger than the photos present ends the loop at the first
        // failed decode.
        QImageReader reader(device, "jpg");
        const QImage photo = reader.read().convertToFormat(QImage::Format_RGBA8888);
        if (photo.isNull() || photo.width() <= 0 || photo.height() <= 0) {
            ok = false;
            break;
        }
        // Wraps the photo's pixels without copying, so `photo` must outlive it. The row length is
        // passed because QImage rows may be padded. The const_cast is harmless here, as the
        // conversion only reads from this matrix.
        const cv::Mat rgba(photo.height(), photo.width(), CV_8UC4, const_cast<uchar*>(photo.constBits()),
                           static_cast<size_t>(photo.bytesPerLine()));
        cv::Mat bgr;
        cv::cvtColor(rgba, bgr, cv::COLOR_RGBA2BGR);
        // Each photo goes into both stores, which keeps their entries parallel. If the preview
        // fails, the compressed store is not touched and the loop ends.
        ok = images.preview->AddRaw(bgr, kPreviewMaxSize) && images.compressed->AddEncoded(bgr, -1, 100, false, false);
        // Reports the share before this photo: with four photos 0, 0.25, 0.5 and 0.75, then 1.0
        // after the loop.
        if (ok)
            Report(progress, static_cast<double>(i) / static_cast<double>(count));
    }
    Report(progress, 1.0);
    if (!ok)
        return false;
    images.order = images.compressed->GetOrder();
    return true;
}

void VexaFormatConverterImp::ReadMasks(const Progress& progress)
{
    PhotoSessionFile& reader = *m_data.reader;
    if (!m_data.folder || !reader.HasChunkTable())
        return;
    std::vector<uint8_t> bytes;
    // Read into a local, so an unreadable chunk leaves the attributes as they were.
    if (reader.ReadArModelAttributes(bytes))
        m_data.arModelAttributes = std::move(bytes);
    auto readMask = [&](int indexChunk, int dataChunk, std::vector<uint8_t>& index,
                        std::shared_ptr<vstreams::IStream>& data) {
        std::shared_ptr<vstreams::IStream> file = m_data.folder->CreateTempFile("", false);
        std::vector<uint8_t> read;
        // Index and data are assigned only when both were read. A mask with only one half is
        // treated as absent, and AddMask then skips it.
        if (file && reader.ReadChunkBytes(indexChunk, read) && reader.CopyChunkToStream(dataChunk, progress, file)) {
            index = std::move(read);
            data = file;
        }
    };
    readMask(legacy::kUserMaskIndexChunk, legacy::kUserMaskDataChunk, m_data.userMaskIndex, m_data.userMaskData);
    readMask(legacy::kSourceMaskIndexChunk, legacy::kSourceMaskDataChunk, m_data.sourceMaskIndex,
             m_data.sourceMaskData);
}

bool VexaFormatConverterImp::AddMask(IVXMContainerMaker& maker, const std::string& name,
                                     const std::vector<uint8_t>& index, const std::shared_ptr<vstreams::IStream>& data)
{
    if (index.empty() || !data)
        return true; // the session holds no such mask
    auto container = vimage::CreateImageContainer(data, index);
    // From here on the mask is known to exist, so a container that cannot be built is an error and
    // not a missing mask.
    return container && maker.AddContainer(name, container);
}

bool VexaFormatConverterImp::WriteContainer(IVXMContainerMaker& maker, const Progress& progress)
{
    Report(progress, 0.0);
    // The settings are merged over the base parameters, so entries that the legacy session does
    // not have keep their base values.
    if (!maker.SetParameters(legacy::BuildParameterDocument(m_data.parameters, LoadBaseParameters())))
        return false;
    if (!maker.SetCanvas(legacy::CanvasText(legacy::BuildCanvas(m_data.parameters))))
        return false;
    Report(progress, 0.1);
    const LegacyVideo& video = m_data.video;
    if (video.stream && !maker.AddVideo(video.stream, video.codec, video.framesOrder))
        return false;
    Report(progress, 0.3);
    const LegacyImageSet& images = m_data.images;
    // Stores without entries hold no photos: the session has no images.
    if (images.preview && !(images.preview->GetEntries().empty() && images.compressed
                            && images.compressed->GetEntries().empty())) {
        // Reached when at least one store has entries or the compressed one is missing; a preview
        // alone is refused.
        if (!images.compressed)
            return false;
        // A store the session holds must reach the container whole.
        if (!maker.AddImageContainer("preview", images.preview->GetDataStream(),
                                     images.preview->BuildIndex(kSignatureLength)))
            return false;
        Report(progress, 0.5);
        if (!maker.AddImageContainer("compressed", images.compressed->GetDataStream(),
                                     images.compressed->BuildIndex(kSignatureLength)))
            return false;
        // An empty order is not passed on and is no error.
        if (!images.order.empty() && !maker.Set3DView(images.order))
            return false;
        Report(progress, 0.7);
    }
    if (images.thumbnail && !maker.SetThumbnail(images.thumbnail))
        return false;
    Report(progress, 0.75);
    maker.SetSku(m_data.sku);
    maker.SetStaticObject(m_data.staticObject);
    // Called even without attributes, but a refusal counts only when there was something to store.
    if (!maker.SetArModelAttributes(m_data.arModelAttributes) && !m_data.arModelAttributes.empty())
        return false;
    Report(progress, 0.8);
    if (!AddMask(maker, "usermask", m_data.userMaskIndex, m_data.userMaskData))
        return false;
    Report(progress, 0.9);
    if (!AddMask(maker, "sourcemask", m_data.sourceMaskIndex, m_data.sourceMaskData))
        return false;
    maker.SetBackgroundFillColor(kBackgroundFillColor);
    Report(progress, 1.0);
    return true;
}

std::shared_ptr<vzip::IZipArchive> VexaFormatConverterImp::Convert(const std::string& legacyPath,
                                                                   const std::string& containerPath, Progress progress)
{
    // The callback restarts from 0 for several steps, such as loading photos and writing the
    // container, so its values do not rise steadily over the whole conversion.
    if (!LoadLegacySession(legacyPath, progress))
        return nullptr;
    {
        // The inner scope releases the maker after saving and before the same path is opened again
        // below.
        std::shared_ptr<IVXMContainerMaker> maker = CreateVXMContainerMaker(containerPath);
        if (!maker || !WriteContainer(*maker, progress) || !maker->Save(progress))
            return nullptr;
    }
    return vzip::OpenArchiveWithMagic(containerPath, "ORBQ");
}

} // namespace

std::shared_ptr<IVexaFormatConverter> CreateVexaFormatConverter(std::shared_ptr<const vstreams::ITempFolder> folder)
{
    // Refused here because ReadVideo uses the folder without checking it.
    if (!folder)
        return nullptr;
    return std::make_shared<VexaFormatConverterImp>(std::move(folder));
}

} // namespace vexaformat

/*
 * Stores the frames of a series in three forms and keeps those forms in step. AddFrame brings a
 * frame to 8-bit B, G, R and appends it to the preview, JPEG and raw caches, which ReopenCaches
 * must have opened before. The series-wide order calls run over the three caches alike, so that
 * one position means the same frame in each, while AddFrameTo and SetDisplayOrder touch a single
 * cache and leave the matching to the caller. Typed properties are streamed with a kind number
 * that selects the payload layout, so the writing and reading methods must change together.
 */
#include "imageprocessing/VexaImgProc/engine/ImageCacheSet.h"

#include "imageprocessing/VexaImgProc/engine/DefinedNumbers.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/CvImage.h"

#include <QDataStream>
#include <QDir>
#include <QIODevice>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstring>

namespace VexaImgProc {

namespace {

using numbers::GetLe;
using numbers::PutLe;

// A three-channel frame is passed on without copying pixels: bgr then shares the caller's buffer,
// and writing into it would change the caller's frame. Alpha is dropped, and two-channel frames
// are refused.
bool ToBgr(const cv::Mat& frame, cv::Mat& bgr)
{
    if (frame.empty() || frame.depth() != CV_8U)
        return false;
    switch (frame.channels()) {
    case 1:
        cv::cvtColor(frame, bgr, cv::COLOR_GRAY2BGR);
        return true;
    case 3:
        bgr = frame;
        return true;
    case 4:
        cv::cvtColor(frame, bgr, cv::COLOR_BGRA2BGR);
        return true;
    default:
        return false;
    }
}

// Guards the indexing of m_caches, so callers test it before they touch the array.
bool ValidType(int type)
{
    return type >= PreviewImages && type <= UncompressedImages;
}

bool WriteExactly(QIODevice* device, const char* data, qint64 n)
{
    return device->write(data, n) == n;
}

bool ReadExactly(QIODevice* device, char* data, qint64 n)
{
    return device->read(data, n) == n;
}

// The 8-byte value of a numeric property kind, little-endian.
void PackValue(const CacheProperty& p, char out[8])
{
    // Kinds 1 and 3, and also any number without a case, take the 64-bit default here and in
    // UnpackValue. A kind this code does not know therefore keeps its eight bytes when it is read
    // and written again.
    switch (p.kind) {
    case 0:
    case 2:
        PutLe(out, static_cast<uint32_t>(p.first), 4);
        PutLe(out + 4, static_cast<uint32_t>(p.second), 4);
        break;
    case 4: {
        uint32_t a, b;
        // memcpy takes the float's bits as they are; a cast to uint32_t would convert the value
        // and turn 0.5 into 0.
        std::memcpy(&a, &p.floats[0], 4);
        std::memcpy(&b, &p.floats[1], 4);
        PutLe(out, a, 4);
        PutLe(out + 4, b, 4);
        break;
    }
    case 5: {
        uint64_t bits;
        std::memcpy(&bits, &p.real, 8);
        PutLe(out, bits, 8);
        break;
    }
    default:
        PutLe(out, static_cast<uint64_t>(p.value64), 8);
    }
}

// The reverse of PackValue. p.kind must be set before the call, because it selects the fields to
// fill.
void UnpackValue(CacheProperty& p, const char in[8])
{
    switch (p.kind) {
    case 0:
    case 2:
        p.first = static_cast<int32_t>(static_cast<uint32_t>(GetLe(in, 4)));
        p.second = static_cast<int32_t>(static_cast<uint32_t>(GetLe(in + 4, 4)));
        break;
    case 4: {
        const uint32_t a = static_cast<uint32_t>(GetLe(in, 4)), b = static_cast<uint32_t>(GetLe(in + 4, 4));
        std::memcpy(&p.floats[0], &a, 4);
        std::memcpy(&p.floats[1], &b, 4);
        break;
    }
    case 5: {
        const uint64_t bits = GetLe(in, 8);
        std::memcpy(&p.real, &bits, 8);
        break;
    }
    default:
        p.value64 = static_cast<int64_t>(GetLe(in, 8));
    }
}

} // namespace

ImageCacheSet::ImageCacheSet(ImgProcLib* engine)
    : m_engine(engine)
    , m_profileStore(engine)
{
    // Progress goes nowhere until the engine has a signaler.
    for (auto& cache : m_caches)
        cache = std::make_shared<ImageCache>();
}

ImageCacheSet::~ImageCacheSet()
{
    // The caches are closed before the members go: m_fallbackFolder is declared last, so it is
    // destroyed first, and QTemporaryDir removes its folder at that moment.
    for (int type : {UncompressedImages, CompressedImages, PreviewImages})
        m_caches[type]->Close();
}

std::shared_ptr<IImageCache> ImageCacheSet::GetCache(int type) const
{
    return ValidType(type) ? m_caches[type] : nullptr;
}

std::shared_ptr<ImageCache> ImageCacheSet::GetFrameCache(int type) const
{
    return ValidType(type) ? m_caches[type] : nullptr;
}

std::vector<int32_t> ImageCacheSet::GetFramesOrder() const
{
    return m_caches[PreviewImages]->Order();
}

// Caches that are already open stay with their files; the new folder counts from the next
// ReopenCaches.
void ImageCacheSet::SetCacheFolder(const QString& folder)
{
    m_folder = folder;
    if (!folder.isEmpty())
        QDir().mkpath(folder);
}

// The name brings its own leading slash, so the folder "/data/s1" and "/c.cch" give
// "/data/s1/c.cch".
QString ImageCacheSet::CacheFilePath(const char* name)
{
    if (!m_folder.isEmpty())
        return m_folder + name;
    // Without a folder the files would land at the file-system root; a
    // private temporary folder stands in until one is set.
    if (!m_fallbackFolder)
        m_fallbackFolder = std::make_unique<QTemporaryDir>();
    // An empty path reports that no temporary folder could be made; ReopenCaches takes it as a
    // failure.
    return m_fallbackFolder->isValid() ? m_fallbackFolder->path() + name : QString();
}

// Stops at the first cache that does not open and leaves the ones before it open.
bool ImageCacheSet::ReopenCaches()
{
    if (!m_caches[PreviewImages]->OpenInMemory())
        return false;
    const QString compressed = CacheFilePath("/c.cch");
    if (compressed.isEmpty() || !m_caches[CompressedImages]->OpenFile(compressed))
        return false;
    const QString uncompressed = CacheFilePath("/u.cch");
    return !uncompressed.isEmpty() && m_caches[UncompressedImages]->OpenFile(uncompressed);
}

void ImageCacheSet::CloseAll()
{
    for (int type : {CompressedImages, UncompressedImages, PreviewImages})
        m_caches[type]->Close();
}

bool ImageCacheSet::AddFrame(const cv::Mat& frame)
{
    cv::Mat bgr;
    if (!ToBgr(frame, bgr))
        return false;
    // The chain ends at the first failure, so the caches may then hold different numbers of
    // frames, and SetFramesOrder will refuse its list until ReopenCaches starts over. The -1
    // stands for no size limit.
    return m_caches[PreviewImages]->AppendRaw(bgr, PreviewSizeLimit)
        && m_caches[CompressedImages]->AppendJpeg(bgr, -1, m_jpegQuality, m_jpegProgressive, m_jpegOptimize)
        && m_caches[UncompressedImages]->AppendRaw(bgr, -1);
}

bool ImageCacheSet::AddImage(const std::shared_ptr<vimage::IImage>& image)
{
    if (!image)
        return false;
    return AddFrame(vimage::opencv::ToMat(image.get()));
}

// The options are read at each append, so frames already encoded keep the ones they were stored
// with.
void ImageCacheSet::SetJpegOptions(int quality, bool progressive, bool optimize)
{
    m_jpegQuality = quality;
    m_jpegProgressive = progressive;
    m_jpegOptimize = optimize;
}

void ImageCacheSet::SetStartFrame(int k)
{
    for (auto& cache : m_caches)
        cache->RotateOrder(k);
}

void ImageCacheSet::ReverseFrames()
{
    for (auto& cache : m_caches)
        cache->ReverseOrderKeepFirst();
}

bool ImageCacheSet::SetFramesOrder(const std::vector<int32_t>& order)
{
    // The counts are checked in a pass of their own, so that a mismatch in the last cache is found
    // before the first one has been reordered.
    for (auto& cache : m_caches) {
        if (cache->Count() != static_cast<int64_t>(order.size()))
            return false;
    }
    for (auto& cache : m_caches)
        cache->SetOrder(order);
    return true;
}

bool ImageCacheSet::ImportFrames(int type, const IFrameSource* source, const std::vector<int32_t>& order)
{
    return ValidType(type) && m_caches[type]->ImportFrames(type, source, order);
}

bool ImageCacheSet::CopyCacheTo(int type, QIODevice* target)
{
    return ValidType(type) && m_caches[type]->CopyTo(target);
}

// Asks the uncompressed cache because preview frames may be scaled down. The frame is read in full
// just to learn its size.
QSize ImageCacheSet::GetFrameSize() const
{
    cv::Mat frame;
    if (!m_caches[UncompressedImages]->GetImage(0, frame) || frame.empty())
        return QSize();
    return QSize(frame.cols, frame.rows);
}

// The crop's width and height are fractions of the frame, so the grade follows the part the user
// keeps. Without an engine there is no crop to ask for, and the result is 1.
int ImageCacheSet::GradeFirstFrame(int type, int t1, int t2, int t3, int t4) const
{
    cv::Mat frame;
    if (!ValidType(type) || !m_engine || !m_caches[type]->GetImage(0, frame))
        return 1;
    const QRectF crop = m_engine->GetTransform().GetCropRect();
    return ImageTransform::SizeClass(frame, true, t1, t2, t3, t4, crop.width(), crop.height());
}

// Unlike AddFrame, this puts a frame into the preview cache without the PreviewSizeLimit.
bool ImageCacheSet::AddFrameTo(int type, const cv::Mat& frame)
{
    cv::Mat bgr;
    if (!ValidType(type) || !ToBgr(frame, bgr))
        return false;
    if (type == CompressedImages)
        return m_caches[type]->AppendJpeg(bgr, -1, m_jpegQuality, m_jpegProgressive, m_jpegOptimize);
    return m_caches[type]->AppendRaw(bgr, -1);
}

std::vector<int> ImageCacheSet::DisplayOrder(int type) const
{
    if (!ValidType(type))
        return {};
    const std::vector<int32_t> order = m_caches[type]->Order();
    return std::vector<int>(order.begin(), order.end());
}

bool ImageCacheSet::SetDisplayOrder(int type, const std::vector<int>& order)
{
    if (!ValidType(type))
        return false;
    const int64_t count = m_caches[type]->Count();
    // Only the range of each index is checked. With three frames, {2, 0} and {0, 0, 1} both pass,
    // so an order may skip or repeat frames, and {3} is refused.
    for (int index : order) {
        if (index < 0 || index >= count)
            return false;
    }
    m_caches[type]->SetOrder(std::vector<int32_t>(order.begin(), order.end()));
    return true;
}

void ImageCacheSet::SetProperty(const QString& key, int kind, int32_t first, int32_t second)
{
    CacheProperty& p = Property(key);
    // Any kind but 2 is stored as 0, so the kind always fits the two-integer layout. Fields left
    // from an earlier kind stay in the entry but are not written out.
    p.kind = kind == 2 ? 2 : 0;
    p.first = first;
    p.second = second;
}

void ImageCacheSet::SetProperty64(const QString& key, int kind, int64_t value)
{
    CacheProperty& p = Property(key);
    // Same rule as for the integer pair: any kind but 3 becomes 1.
    p.kind = kind == 3 ? 3 : 1;
    p.value64 = value;
}

void ImageCacheSet::SetPropertyFloats(const QString& key, float first, float second)
{
    CacheProperty& p = Property(key);
    p.kind = 4;
    p.floats[0] = first;
    p.floats[1] = second;
}

void ImageCacheSet::SetPropertyDouble(const QString& key, double value)
{
    CacheProperty& p = Property(key);
    p.kind = 5;
    p.real = value;
}

void ImageCacheSet::SetPropertyBytes(const QString& key, const QByteArray& value)
{
    CacheProperty& p = Property(key);
    p.kind = 6;
    p.bytes = value;
}

void ImageCacheSet::SetPropertyText(const QString& key, const QString& value)
{
    CacheProperty& p = Property(key);
    p.kind = 7;
    p.text = value;
}

// The reference stays valid while other keys are added, as std::map does not move its entries;
// ClearProperties and ReadProperties end it.
CacheProperty& ImageCacheSet::Property(const QString& key)
{
    return m_properties[key];
}

bool ImageCacheSet::WriteProperties(QIODevice* device) const
{
    if (!IsWritableDevice(device))
        return false;
    char count[8];
    PutLe(count, static_cast<uint64_t>(m_properties.size()), 8);
    if (!WriteExactly(device, count, 8))
        return false;
    // The stream and the direct writes share the device's position, and QDataStream holds nothing
    // back, so the parts land in call order. One "Frames" entry of kind 0 takes 4 bytes for the
    // kind, 4 + 12 for the key and 8 for the values, 28 in all.
    QDataStream stream(device);
    for (const auto& entry : m_properties) {
        const CacheProperty& p = entry.second;
        char kind[4];
        PutLe(kind, static_cast<uint32_t>(p.kind), 4);
        if (!WriteExactly(device, kind, 4))
            return false;
        stream << entry.first;
        if (p.kind == 6) {
            stream << p.bytes;
        } else if (p.kind == 7) {
            stream << p.text;
        } else {
            char value[8];
            PackValue(p, value);
            if (!WriteExactly(device, value, 8))
                return false;
        }
    }
    return stream.status() == QDataStream::Ok;
}

bool ImageCacheSet::ReadProperties(QIODevice* device)
{
    if (!IsReadableDevice(device))
        return false;
    // The old entries go before anything is read, so an unreadable count leaves the map empty.
    m_properties.clear();
    char countBytes[8];
    if (!ReadExactly(device, countBytes, 8))
        return false;
    const int64_t count = static_cast<int64_t>(GetLe(countBytes, 8));
    // Each entry takes at least 12 bytes (kind and an empty key's length).
    const qint64 left = device->isSequential() ? device->bytesAvailable() : device->size() - device->pos();
    // Turns down an impossible count before the loop starts. With 30 bytes left, at most 30 / 12 +
    // 1 = 3 entries are accepted.
    if (count < 0 || count > left / 12 + 1)
        return false;
    QDataStream stream(device);
    for (int64_t i = 0; i < count; ++i) {
        char kindBytes[4];
        if (!ReadExactly(device, kindBytes, 4))
            return false;
        const int32_t kind = static_cast<int32_t>(static_cast<uint32_t>(GetLe(kindBytes, 4)));
        if (kind < 0)
            return false;
        QString key;
        stream >> key;
        if (stream.status() != QDataStream::Ok)
            return false;
        // A key that occurs twice ends up with its last value. The entry exists before its value
        // is read, so a failure in the value leaves it in the map with its kind set.
        CacheProperty& p = Property(key);
        p.kind = kind;
        if (kind == 6) {
            stream >> p.bytes;
        } else if (kind == 7) {
            stream >> p.text;
        } else {
            char value[8];
            if (!ReadExactly(device, value, 8))
                return false;
            UnpackValue(p, value);
        }
        if (stream.status() != QDataStream::Ok)
            return false;
    }
    return true;
}

// The format is the file extension without its dot. On failure out keeps its old content.
bool ImageCacheSet::EncodeFrame(const cv::Mat& frame, const QByteArray& format, int quality, bool progressive,
                                bool optimize, QByteArray& out)
{
    std::vector<uchar> bytes;
    std::vector<int> params;
    // The options reach the encoder for "jpg" only; other formats, "jpeg" included, run with
    // OpenCV's defaults.
    if (format == "jpg")
        params = {cv::IMWRITE_JPEG_QUALITY, quality, cv::IMWRITE_JPEG_OPTIMIZE, optimize ? 1 : 0,
                  cv::IMWRITE_JPEG_PROGRESSIVE, progressive ? 1 : 0};
    // imencode throws for an extension it has no encoder for, and here that becomes an ordinary
    // false.
    try {
        if (frame.empty() || !cv::imencode("." + format.toStdString(), frame, bytes, params))
            return false;
    } catch (const cv::Exception&) {
        return false;
    }
    out = QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    return true;
}

bool ImageCacheSet::IsReadableDevice(QIODevice* device)
{
    return device && device->isOpen() && device->isReadable();
}

bool ImageCacheSet::IsWritableDevice(QIODevice* device)
{
    return device && device->isOpen() && device->isWritable();
}

} // namespace VexaImgProc

/*
 * Holds an image as one OpenCV matrix and derives its whole layout from the matrix header: the
 * type gives the format, the format gives the bytes per pixel, and DataSize and RowBytes follow
 * from those. SetData and GetData clamp the byte count and then copy between LockData and
 * UnlockData. CopyFrom ends in SetData, and CopyTo hands over to the other image's CopyFrom. The
 * lock is not recursive, so a thread between LockData and UnlockData must not call Clone or a
 * copying method on the same image.
 */
#include "imageprocessing/vimage/CvImage.h"

#include <algorithm>
#include <cstring>

namespace vimage {

int BytesPerPixelOf(PixelFormat format)
{
    switch (format) {
    case PixelFormat::Gray: return 1;
    case PixelFormat::BGR: return 3;
    case PixelFormat::BGRA: return 4;
    // With 0 here DataSize is 0 as well, which turns SetData and GetData into no-ops for such an
    // image.
    default: return 0;
    }
}

namespace opencv {

PixelFormat FormatOfType(int type)
{
    // The mask keeps the depth and channel bits of an OpenCV type. Two channels or a depth other
    // than unsigned 8-bit end in None.
    switch (type & 0xfff) {
    case CV_8UC1: return PixelFormat::Gray;
    case CV_8UC3: return PixelFormat::BGR;
    case CV_8UC4: return PixelFormat::BGRA;
    default: return PixelFormat::None;
    }
}

int TypeOfFormat(PixelFormat format)
{
    switch (format) {
    case PixelFormat::Gray: return CV_8UC1;
    case PixelFormat::BGR: return CV_8UC3;
    case PixelFormat::BGRA: return CV_8UC4;
    // Must be negative: CV_8UC1 is itself 0, so 0 could not mark a missing type.
    default: return -1;
    }
}

CvImage::CvImage(int width, int height, const PixelFormat& format)
{
    const int type = TypeOfFormat(format);
    if (width > 0 && height > 0 && type >= 0)
        m_matrix = cv::Mat::zeros(height, width, type);
}

CvImage::CvImage(cv::Mat matrix)
    : m_matrix(std::move(matrix))
{
    // The pixel block must be one run of rows; a region of a larger matrix
    // is not.
    if (!m_matrix.empty() && !m_matrix.isContinuous())
        m_matrix = m_matrix.clone();
}

std::shared_ptr<IImage> CvImage::Clone() const
{
    // Held for the whole copy, so a writer between LockData and UnlockData cannot change pixels
    // halfway through.
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::make_shared<CvImage>(m_matrix.clone());
}

void CvImage::SetData(const void* bytes, size_t length)
{
    const size_t n = std::min(length, DataSize());
    if (n == 0 || !bytes)
        return;
    uint8_t* data = LockData();
    std::memcpy(data, bytes, n);
    UnlockData();
}

void CvImage::SetData(const std::vector<uint8_t>& bytes)
{
    SetData(bytes.data(), bytes.size());
}

void CvImage::CopyFrom(const IImage* other)
{
    if (!other || other == this)
        return;
    const uint8_t* source = other->LockData();
    // Takes this image's lock while the other's is still held. The bytes go over as one run
    // without regard to layout: rows shift if the widths differ, and a smaller source leaves the
    // tail unchanged.
    SetData(source, other->DataSize());
    other->UnlockData();
}

void CvImage::GetData(void* buffer, size_t capacity) const
{
    const size_t n = std::min(capacity, DataSize());
    if (n == 0 || !buffer)
        return;
    const uint8_t* data = LockData();
    std::memcpy(buffer, data, n);
    UnlockData();
}

void CvImage::GetData(std::vector<uint8_t>& bytes) const
{
    bytes.resize(DataSize());
    GetData(bytes.data(), bytes.size());
}

void CvImage::CopyTo(IImage* other) const
{
    if (!other || other == this)
        return;
    other->CopyFrom(this);
}

uint8_t* CvImage::LockData()
{
    m_mutex.lock();
    return m_matrix.data;
}

const uint8_t* CvImage::LockData() const
{
    m_mutex.lock();
    return m_matrix.data;
}

void CvImage::UnlockData() const
{
    m_mutex.unlock();
}

size_t CvImage::DataSize() const
{
    // Each factor is widened before multiplying: 30000 x 30000 x 4 is 3,600,000,000, which does
    // not fit in an int.
    return static_cast<size_t>(Width()) * static_cast<size_t>(Height()) * static_cast<size_t>(BytesPerPixel());
}

int CvImage::Width() const { return m_matrix.cols; }
int CvImage::Height() const { return m_matrix.rows; }
ImageSize CvImage::Size() const { return {Width(), Height()}; }
ImageRect CvImage::Rect() const { return {0, 0, Width(), Height()}; }
PixelFormat CvImage::Format() const { return FormatOfType(m_matrix.type()); }
int CvImage::BytesPerPixel() const { return BytesPerPixelOf(Format()); }
int CvImage::RowBytes() const { return BytesPerPixel() * Width(); }
bool CvImage::HasAlpha() const { return Format() == PixelFormat::BGRA; }

bool CvImage::IsSameLayout(const IImage* other) const
{
    if (other == this)
        return true;
    if (!other)
        return false;
    return Width() == other->Width() && Height() == other->Height() && BytesPerPixel() == other->BytesPerPixel();
}

std::shared_ptr<IImage> CreateImage(int width, int height, const PixelFormat& format)
{
    if (width <= 0 || height <= 0 || TypeOfFormat(format) < 0)
        return {};
    try {
        auto image = std::make_shared<CvImage>(width, height, format);
        return image->Width() == width ? image : nullptr;
    } catch (const std::exception&) {
        // The matrix library's out-of-memory error, or std::bad_alloc.
        return {};
    }
}

std::shared_ptr<IImage> MakeImage(cv::Mat matrix)
{
    return std::make_shared<CvImage>(std::move(matrix));
}

cv::Mat ToMat(const IImage* image)
{
    const auto* cvImage = dynamic_cast<const CvImage*>(image);
    // Copying a cv::Mat copies the header and adds a reference, so pixels owned by the matrix
    // outlive the image.
    return cvImage ? cvImage->Matrix() : cv::Mat();
}

cv::Mat CopyToMat(const IImage* image)
{
    const auto* cvImage = dynamic_cast<const CvImage*>(image);
    return cvImage ? cvImage->Matrix().clone() : cv::Mat();
}

} // namespace opencv
} // namespace vimage

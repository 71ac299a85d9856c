#pragma once

#include "imageprocessing/vimage/IImage.h"

#include <opencv2/core/mat.hpp>

#include <mutex>

namespace vimage {
namespace opencv {

// The image implementation: an OpenCV matrix (continuous, 8-bit) and its
// lock. The matrix header is fixed at construction; only pixels change.
class CvImage : public IImage
{
public:
    // A zero-filled image; an empty matrix for impossible sizes or None.
    CvImage(int width, int height, const PixelFormat& format);
    // Shares the matrix's pixels (a region of a larger matrix is cloned).
    explicit CvImage(cv::Mat matrix);

    std::shared_ptr<IImage> Clone() const override;
    void SetData(const void* bytes, size_t length) override;
    void SetData(const std::vector<uint8_t>& bytes) override;
    void CopyFrom(const IImage* other) override;
    void GetData(void* buffer, size_t capacity) const override;
    void GetData(std::vector<uint8_t>& bytes) const override;
    void CopyTo(IImage* other) const override;
    uint8_t* LockData() override;
    const uint8_t* LockData() const override;
    void UnlockData() const override;
    size_t DataSize() const override;
    int Width() const override;
    int Height() const override;
    ImageSize Size() const override;
    ImageRect Rect() const override;
    PixelFormat Format() const override;
    int BytesPerPixel() const override;
    int RowBytes() const override;
    bool HasAlpha() const override;
    bool IsSameLayout(const IImage* other) const override;

    const cv::Mat& Matrix() const { return m_matrix; }

private:
    cv::Mat m_matrix;
    mutable std::mutex m_mutex;
};

// Empty for width <= 0, height <= 0 or PixelFormat::None; otherwise a
// zero-filled image (black; transparent for BGRA). Empty as well when the
// pixels cannot be allocated.
std::shared_ptr<IImage> CreateImage(int width, int height, const PixelFormat& format);
// Wraps the matrix without copying its pixels; a matrix that is not
// continuous (a region of a larger one) is cloned first.
std::shared_ptr<IImage> MakeImage(cv::Mat matrix);
// A header sharing the pixels of a CvImage (no copy, no lock); empty for
// null or another implementation.
cv::Mat ToMat(const IImage* image);
// As ToMat, but a deep copy.
cv::Mat CopyToMat(const IImage* image);

// The format an OpenCV matrix type maps to.
PixelFormat FormatOfType(int type);
// The matrix type of a format; -1 for None.
int TypeOfFormat(PixelFormat format);

} // namespace opencv
} // namespace vimage

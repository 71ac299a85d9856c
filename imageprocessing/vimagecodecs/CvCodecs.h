#pragma once

#include "imageprocessing/vimagecodecs/EmptyParamsCodecs.h"

#include <string>
#include <vector>

// Codecs over OpenCV's image codecs. They keep no mutable state and may be
// used from several threads at once.
namespace vimage {
namespace opencv {

// Reads `size` bytes and decodes whatever format OpenCV recognises, with
// channels unchanged: grey stays Gray, colour becomes BGR, PNG alpha BGRA.
// Empty, with the stream back at its start, when the bytes are not all
// there; empty (stream after the bytes) when they are no image.
std::shared_ptr<IImage> DecodeImage(std::shared_ptr<vstreams::IStream> stream, size_t size);
// Encodes through the image's matrix (no lock is taken); the byte count, or
// 0 with the stream back at its start.
size_t EncodeImage(const IImage& image, std::shared_ptr<vstreams::IStream> stream, std::string extension,
                   std::vector<int> parameters);
// {IMWRITE_JPEG_QUALITY, quality, IMWRITE_JPEG_OPTIMIZE, 0/1, IMWRITE_JPEG_PROGRESSIVE, 0/1}
std::vector<int> MakeJpegWriteParams(int quality, bool optimize, bool progressive);

class CvJpegDecoderImp : public DecoderWithEmptyParams
{
public:
    std::shared_ptr<IImage> Decode(std::shared_ptr<vstreams::IStream> stream, size_t size) override;
    const char* Extension() const override { return "jpg"; }
};

class CvPngDecoderImp : public DecoderWithEmptyParams
{
public:
    std::shared_ptr<IImage> Decode(std::shared_ptr<vstreams::IStream> stream, size_t size) override;
    const char* Extension() const override { return "png"; }
};

// The compression level is kept but not streamed.
class CvPngEncoderImp : public EncoderWithEmptyParams
{
public:
    explicit CvPngEncoderImp(int compressionLevel);
    size_t Encode(const IImage& image, std::shared_ptr<vstreams::IStream> stream) override;
    const char* Extension() const override { return "png"; }
    const std::vector<int>& WriteParams() const { return m_params; }

private:
    std::vector<int> m_params;
};

// Streams quality (u32), optimize (u8) and progressive (u8): 6 bytes.
class CvJpegEncoderImp : public IImageEncoder
{
public:
    CvJpegEncoderImp(int quality, bool optimize, bool progressive);
    bool WriteTo(std::shared_ptr<vstreams::IStream> stream) override;
    // False for a short stream, which leaves the parameters as they were.
    bool ReadFrom(std::shared_ptr<vstreams::IStream> stream) override;
    size_t Encode(const IImage& image, std::shared_ptr<vstreams::IStream> stream) override;
    const char* Extension() const override { return "jpg"; }
    const std::vector<int>& WriteParams() const { return m_params; }

private:
    int32_t m_quality;
    bool m_optimize;
    bool m_progressive;
    std::vector<int> m_params;
};

std::shared_ptr<IImageDecoder> CreateJpegDecoder();
std::shared_ptr<IImageDecoder> CreatePngDecoder();
std::shared_ptr<IImageEncoder> CreatePngEncoder(int compressionLevel);

// Opens the file read-only and decodes all of it; empty when it does not
// open or decode.
std::shared_ptr<IImage> LoadImage(const std::string& path);

} // namespace opencv
} // namespace vimage

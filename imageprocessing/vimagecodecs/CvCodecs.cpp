/*
 * Decodes and encodes images through OpenCV's in-memory codecs, using the stream only to move
 * whole blocks of bytes. Both decoder classes and LoadImage end in DecodeImage, which reads the
 * bytes, checks the size their header declares and only then lets OpenCV decode them. Both encoder
 * classes end in EncodeImage and differ in extension and parameter list. The JPEG encoder holds
 * its settings twice, as fields to stream and as the list OpenCV takes, so the two have to change
 * together.
 */
#include "imageprocessing/vimagecodecs/CvCodecs.h"

#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/CodecStreams.h"
#include "imageprocessing/vimagecodecs/ImageLimits.h"
#include "Sources/Utils/vstreams/BinaryReader.h"
#include "Sources/Utils/vstreams/BinaryWriter.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"

#include <opencv2/imgcodecs.hpp>

#include <limits>

namespace vimage {
namespace opencv {

std::shared_ptr<IImage> DecodeImage(std::shared_ptr<vstreams::IStream> stream, size_t size)
{
    if (!stream || size == 0)
        return {};
    // Kept so that a short read or an exception can put the stream back. Bytes that arrive whole
    // but are then refused without an exception leave the stream behind them.
    const int64_t start = stream->Position();
    // The matrix is one row of int columns; bound it by what the stream
    // holds before allocating.
    if (size > static_cast<size_t>(std::numeric_limits<int>::max())
        || static_cast<int64_t>(size) > BytesLeft(*stream))
        return {};
    try {
        cv::Mat bytes(1, static_cast<int>(size), CV_8UC1);
        if (!ReadExactly(*stream, bytes.data, static_cast<int64_t>(size))) {
            stream->Seek(start);
            return {};
        }
        // The header decides before the codec allocates: a few bytes may
        // declare gigapixels. Only JPEG and PNG are taken; imdecode would
        // read any format OpenCV knows, unchecked.
        uint32_t width = 0;
        uint32_t height = 0;
        const EncodedFormat format = ReadEncodedSize(bytes.data, size, width, height);
        // Unknown picks up the PNG ratio here, which has no effect because the next test refuses
        // that format first.
        const uint64_t pixelsPerByte = format == EncodedFormat::Jpeg ? kJpegPixelsPerByte : kPngPixelsPerByte;
        if (format == EncodedFormat::Unknown || !IsPlausibleImageSize(width, height, size, pixelsPerByte))
            return {};
        cv::Mat decoded = cv::imdecode(bytes, cv::IMREAD_UNCHANGED);
        // imdecode can report data it cannot decode by an empty matrix instead of an exception, so
        // both ways out are handled.
        if (decoded.rows == 0 || decoded.cols == 0)
            return {};
        // The image library knows 8-bit grey, BGR and BGRA only.
        const int channels = decoded.channels();
        if (channels != 1 && channels != 3 && channels != 4)
            return {};
        // 16-bit samples, which PNG allows, shrink to 8 bits. 65535 is 255 * 257, so dividing by
        // 257 maps the range end to end: 65535 gives 255, 32896 gives 128 and 0 stays 0.
        if (decoded.depth() == CV_16U) {
            cv::Mat eightBit;
            decoded.convertTo(eightBit, CV_MAKETYPE(CV_8U, channels), 1.0 / 257.0);
            decoded = eightBit;
        }
        if (decoded.depth() != CV_8U)
            return {};
        return MakeImage(std::move(decoded));
    } catch (const std::exception&) {
        // Out of memory, or a codec that throws on damaged data.
        stream->Seek(start);
        return {};
    }
}

size_t EncodeImage(const IImage& image, std::shared_ptr<vstreams::IStream> stream, std::string extension,
                   std::vector<int> parameters)
{
    if (!stream)
        return 0;
    const int64_t start = stream->Position();
    const cv::Mat matrix = ToMat(&image);
    std::vector<uchar> bytes;
    try {
        // The whole file is built in memory first, so an empty image or a codec failure returns
        // before anything has been written to the stream.
        if (matrix.empty() || !cv::imencode(extension, matrix, bytes, parameters))
            return 0;
    } catch (const std::exception&) {
        return 0;
    }
    if (!WriteExactly(*stream, bytes.data(), static_cast<int64_t>(bytes.size()))) {
        stream->Seek(start);
        return 0;
    }
    return bytes.size();
}

// A flat list of id and value pairs, the form imencode takes: quality 90 with only optimize set
// gives the values 90, 1 and 0, each behind its id.
std::vector<int> MakeJpegWriteParams(int quality, bool optimize, bool progressive)
{
    return {cv::IMWRITE_JPEG_QUALITY, quality, cv::IMWRITE_JPEG_OPTIMIZE, optimize ? 1 : 0,
            cv::IMWRITE_JPEG_PROGRESSIVE, progressive ? 1 : 0};
}

std::shared_ptr<IImage> CvJpegDecoderImp::Decode(std::shared_ptr<vstreams::IStream> stream, size_t size)
{
    return DecodeImage(std::move(stream), size);
}

// DecodeImage goes by the signature in the bytes, not by the class, so this decoder also accepts a
// JPEG and the JPEG decoder a PNG.
std::shared_ptr<IImage> CvPngDecoderImp::Decode(std::shared_ptr<vstreams::IStream> stream, size_t size)
{
    return DecodeImage(std::move(stream), size);
}

CvPngEncoderImp::CvPngEncoderImp(int compressionLevel)
    : m_params{cv::IMWRITE_PNG_COMPRESSION, compressionLevel}
{
}

size_t CvPngEncoderImp::Encode(const IImage& image, std::shared_ptr<vstreams::IStream> stream)
{
    return EncodeImage(image, std::move(stream), ".png", m_params);
}

CvJpegEncoderImp::CvJpegEncoderImp(int quality, bool optimize, bool progressive)
    : m_quality(quality)
    , m_optimize(optimize)
    , m_progressive(progressive)
    , m_params(MakeJpegWriteParams(quality, optimize, progressive))
{
}

bool CvJpegEncoderImp::WriteTo(std::shared_ptr<vstreams::IStream> stream)
{
    vstreams::BinaryWriter writer(std::move(stream));
    // ReadFrom expects this same order and these widths; a change here needs the same change
    // there.
    writer.WriteUInt32(static_cast<uint32_t>(m_quality)).WriteBool(m_optimize).WriteBool(m_progressive);
    return !writer.Failed();
}

bool CvJpegEncoderImp::ReadFrom(std::shared_ptr<vstreams::IStream> stream)
{
    // Read into locals first, so that a stream ending after the quality, for example, does not
    // leave a mix of new and old settings.
    int32_t quality = 0;
    bool optimize = false;
    bool progressive = false;
    vstreams::BinaryReader reader(std::move(stream));
    reader.ReadUInt32(quality).ReadBool(optimize).ReadBool(progressive);
    if (reader.Failed())
        return false;
    m_quality = quality;
    m_optimize = optimize;
    m_progressive = progressive;
    // Encode looks only at this list; without rebuilding it the new fields would be streamed but
    // not used for encoding.
    m_params = MakeJpegWriteParams(quality, optimize, progressive);
    return true;
}

size_t CvJpegEncoderImp::Encode(const IImage& image, std::shared_ptr<vstreams::IStream> stream)
{
    return EncodeImage(image, std::move(stream), ".jpg", m_params);
}

std::shared_ptr<IImageDecoder> CreateJpegDecoder()
{
    return std::make_shared<CvJpegDecoderImp>();
}

std::shared_ptr<IImageDecoder> CreatePngDecoder()
{
    return std::make_shared<CvPngDecoderImp>();
}

std::shared_ptr<IImageEncoder> CreatePngEncoder(int compressionLevel)
{
    return std::make_shared<CvPngEncoderImp>(compressionLevel);
}

std::shared_ptr<IImage> LoadImage(const std::string& path)
{
    const auto stream = vstreams::OpenFileStream(path, vstreams::OpenMode::Read);
    if (!stream)
        return {};
    const int64_t size = stream->Size();
    // A size of 0 or below stops here; cast to size_t, a negative one would turn into a huge
    // count.
    return size > 0 ? DecodeImage(stream, static_cast<size_t>(size)) : nullptr;
}

} // namespace opencv
} // namespace vimage

#include "imageprocessing/vimagecodecs/RawCodec.h"

#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageBufferView.h"
#include "imageprocessing/vimagecodecs/CodecStreams.h"
#include "Sources/Utils/vstreams/BinaryReader.h"
#include "Sources/Utils/vstreams/BinaryWriter.h"

#include <limits>

namespace vimage {

namespace {

PixelFormat FormatOfBytesPerPixel(uint32_t bytesPerPixel)
{
    switch (bytesPerPixel) {
    case 1: return PixelFormat::Gray;
    case 3: return PixelFormat::BGR;
    case 4: return PixelFormat::BGRA;
    default: return PixelFormat::None;
    }
}

} // namespace

size_t RawEncoderImp::Encode(const IImage& image, std::shared_ptr<vstreams::IStream> stream)
{
    if (!stream)
        return 0;
    // A header without pixels would read back as nothing.
    if (image.DataSize() == 0)
        return 0;
    const int64_t start = stream->Position();
    vstreams::BinaryWriter writer(stream);
    writer.WriteUInt32(static_cast<uint32_t>(image.Width()))
        .WriteUInt32(static_cast<uint32_t>(image.Height()))
        .WriteUInt32(static_cast<uint32_t>(image.BytesPerPixel()))
        .WriteUInt64(image.DataSize());
    if (writer.Failed()) {
        stream->Seek(start);
        return 0;
    }
    const uint8_t* pixels = image.LockData();
    const bool written = WriteExactly(*stream, pixels, static_cast<int64_t>(image.DataSize()));
    image.UnlockData();
    if (!written) {
        stream->Seek(start);
        return 0;
    }
    return static_cast<size_t>(stream->Position() - start);
}

std::shared_ptr<IImage> RawDecoderImp::Decode(std::shared_ptr<vstreams::IStream> stream, size_t)
{
    if (!stream)
        return {};
    const int64_t start = stream->Position();
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bytesPerPixel = 0;
    uint64_t dataSize = 0;
    vstreams::BinaryReader reader(stream);
    reader.ReadUInt32(width).ReadUInt32(height).ReadUInt32(bytesPerPixel).ReadUInt64(dataSize);

    const PixelFormat format = FormatOfBytesPerPixel(bytesPerPixel);
    const bool layoutOk = !reader.Failed() && format != PixelFormat::None && width > 0 && height > 0
        && width <= static_cast<uint32_t>(std::numeric_limits<int>::max())
        && height <= static_cast<uint32_t>(std::numeric_limits<int>::max());
    // Both sides fit in int, so the product fits in 64 bits; the announced
    // size must be exactly that and present in the stream before anything
    // is allocated.
    const bool sizeOk = layoutOk && dataSize == uint64_t(width) * height * bytesPerPixel
        && dataSize <= static_cast<uint64_t>(BytesLeft(*stream));
    std::shared_ptr<IImage> image;
    if (sizeOk)
        image = opencv::CreateImage(static_cast<int>(width), static_cast<int>(height), format);
    if (!image) {
        stream->Seek(start);
        return {};
    }
    bool complete = false;
    {
        ImageBufferView view(image);
        complete = ReadExactly(*stream, view.data, static_cast<int64_t>(dataSize));
    }
    if (!complete) {
        stream->Seek(start);
        return {};
    }
    return image;
}

std::shared_ptr<IImageEncoder> CreateRawEncoder()
{
    return std::make_shared<RawEncoderImp>();
}

std::shared_ptr<IImageDecoder> CreateRawDecoder()
{
    return std::make_shared<RawDecoderImp>();
}

} // namespace vimage

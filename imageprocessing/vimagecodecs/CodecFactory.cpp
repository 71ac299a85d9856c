/*
 * Chooses image codecs by file extension and uses a given codec to load or save a whole file. The
 * create functions return an empty pointer for an unknown extension, and LoadImage and SaveImage
 * accept that as a failure, so a lookup result can be passed straight on. Decoding and encoding
 * work on a file stream opened here.
 */
#include "imageprocessing/vimagecodecs/CodecFactory.h"

#include "imageprocessing/vimagecodecs/CvCodecs.h"
#include "imageprocessing/vimagecodecs/LibJpegEncoder.h"
#include "imageprocessing/vimagecodecs/RawCodec.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"

#include <algorithm>
#include <cctype>

namespace vimage {

namespace {

std::string LowerCase(const char* text)
{
    // A std::string must not be built from a null pointer; the empty string matches no codec name.
    std::string result = text ? text : "";
    // The character is taken as unsigned because tolower is undefined for negative values other
    // than EOF.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

int ValueOr(const std::map<std::string, int>& parameters, const char* key, int fallback)
{
    const auto found = parameters.find(key);
    // Only a missing key falls back; a stored 0 is returned as it is.
    return found == parameters.end() ? fallback : found->second;
}

} // namespace

std::shared_ptr<IImageDecoder> CreateDecoder(const char* extension)
{
    const std::string name = LowerCase(extension);
    // Names are compared without a leading dot, so ".jpg" finds nothing.
    if (name == "jpg" || name == "jpeg")
        return opencv::CreateJpegDecoder();
    if (name == "png")
        return opencv::CreatePngDecoder();
    if (name == "raw")
        return CreateRawDecoder();
    return {};
}

std::shared_ptr<IImageEncoder> CreateEncoder(const char* extension, const std::map<std::string, int>& parameters)
{
    const std::string name = LowerCase(extension);
    // The parameters are read for JPEG alone. The two switches are on for any value above 0, and
    // without entries the result is quality 100, neither optimized nor progressive.
    if (name == "jpg" || name == "jpeg")
        return libjpeg::CreateJpegEncoder(ValueOr(parameters, "quality", 100), ValueOr(parameters, "optimize", 0) > 0,
                                          ValueOr(parameters, "progressive", 0) > 0);
    if (name == "png")
        return opencv::CreatePngEncoder(1);
    if (name == "raw")
        return CreateRawEncoder();
    return {};
}

std::shared_ptr<IImage> LoadImage(const std::string& path, std::shared_ptr<IImageDecoder> decoder)
{
    if (!decoder)
        return {};
    const auto stream = vstreams::OpenFileStream(path, vstreams::OpenMode::Read);
    if (!stream)
        return {};
    const int64_t size = stream->Size();
    // The size is tested while still signed; a negative one cast to size_t would ask the decoder
    // for an enormous length.
    return size > 0 ? decoder->Decode(stream, static_cast<size_t>(size)) : nullptr;
}

bool SaveImage(std::shared_ptr<IImage> image, const std::string& path, std::shared_ptr<IImageEncoder> encoder)
{
    // Tested before the file is opened for truncation, so a missing image or encoder does not cost
    // an existing file its contents.
    if (!image || !encoder)
        return false;
    const auto stream = vstreams::OpenFileStream(path, vstreams::OpenMode::Write | vstreams::OpenMode::Truncate);
    if (!stream)
        return false;
    // A result of 0 or less from the encoder counts as failure.
    return encoder->Encode(*image, stream) > 0;
}

} // namespace vimage

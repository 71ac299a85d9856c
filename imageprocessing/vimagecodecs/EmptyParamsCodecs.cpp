/*
 * Gives codecs without settings a fixed placeholder in the stream, with one write helper and one
 * read helper shared by the encoder and decoder base classes.
 */
#include "imageprocessing/vimagecodecs/EmptyParamsCodecs.h"

#include "Sources/Utils/vstreams/BinaryReader.h"
#include "Sources/Utils/vstreams/BinaryWriter.h"

namespace vimage {

namespace {

void WriteEmptyParams(std::shared_ptr<vstreams::IStream> stream)
{
    vstreams::BinaryWriter(std::move(stream)).WriteUInt32(0);
}

void ReadEmptyParams(std::shared_ptr<vstreams::IStream> stream)
{
    // The value is dropped; reading it moves the stream past the placeholder, so that whatever
    // follows is read from the right position.
    uint32_t ignored = 0;
    vstreams::BinaryReader(std::move(stream)).ReadUInt32(ignored);
}

} // namespace

bool EncoderWithEmptyParams::WriteTo(std::shared_ptr<vstreams::IStream> stream)
{
    WriteEmptyParams(std::move(stream));
    return true;
}

bool EncoderWithEmptyParams::ReadFrom(std::shared_ptr<vstreams::IStream> stream)
{
    ReadEmptyParams(std::move(stream));
    return true;
}

bool DecoderWithEmptyParams::WriteTo(std::shared_ptr<vstreams::IStream> stream)
{
    WriteEmptyParams(std::move(stream));
    return true;
}

bool DecoderWithEmptyParams::ReadFrom(std::shared_ptr<vstreams::IStream> stream)
{
    ReadEmptyParams(std::move(stream));
    return true;
}

} // namespace vimage

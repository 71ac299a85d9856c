#pragma once

#include "imageprocessing/vimagecodecs/IImageDecoder.h"
#include "imageprocessing/vimagecodecs/IImageEncoder.h"

namespace vimage {

// Codecs without streamed parameters: they write an unsigned 32-bit 0 and
// read one back, and report success whatever the stream did.
class EncoderWithEmptyParams : public IImageEncoder
{
public:
    bool WriteTo(std::shared_ptr<vstreams::IStream> stream) override;
    bool ReadFrom(std::shared_ptr<vstreams::IStream> stream) override;
};

class DecoderWithEmptyParams : public IImageDecoder
{
public:
    bool WriteTo(std::shared_ptr<vstreams::IStream> stream) override;
    bool ReadFrom(std::shared_ptr<vstreams::IStream> stream) override;
};

} // namespace vimage

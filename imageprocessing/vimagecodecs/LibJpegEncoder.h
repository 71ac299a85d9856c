#pragma once

#include "imageprocessing/vimagecodecs/IImageEncoder.h"

#include <memory>
#include <vector>

namespace vimage {
namespace libjpeg {

struct JpegParams
{
    int quality = 100;        // jpeg_set_quality, forced baseline tables
    bool smoothing = false;   // smoothingFactor applies only when set
    int smoothingFactor = 10;
    int vSampling = 1;        // component 0; 1x1 like the chroma: no subsampling
    int hSampling = 1;
    bool progressive = false;
    bool optimize = false;    // optimised Huffman tables
    int dctMethod = 1;        // 0 slow integer, 1 fast integer, else library default
};

// Encodes with libjpeg-turbo into memory and hands the stream one write.
// Streams quality (u32), optimize (u8) and progressive (u8): 6 bytes; the
// other parameters come from the factory. One object encodes one image at a
// time: its compressor and output buffer are members. A fatal library error
// (no pixels, format None, a side over the library's limit) gives 0 and
// leaves the compressor ready for the next image.
class JpegEncoderImp : public IImageEncoder
{
public:
    explicit JpegEncoderImp(const JpegParams& params);
    ~JpegEncoderImp() override;
    JpegEncoderImp(const JpegEncoderImp&) = delete;
    JpegEncoderImp& operator=(const JpegEncoderImp&) = delete;

    bool WriteTo(std::shared_ptr<vstreams::IStream> stream) override;
    // False for a short stream, which leaves the parameters as they were.
    bool ReadFrom(std::shared_ptr<vstreams::IStream> stream) override;
    size_t Encode(const IImage& image, std::shared_ptr<vstreams::IStream> stream) override;
    const char* Extension() const override { return "jpg"; }

    const JpegParams& Params() const { return m_params; }
    // The last message of the library; empty after a clean encode.
    const char* LastError() const;

    struct CompressorState;

private:
    // The libjpeg part of Encode; the compressed bytes end in m_buffer.
    bool Compress(const IImage& image, const uint8_t* pixels);

    std::vector<uint8_t> m_buffer;
    JpegParams m_params;
    std::unique_ptr<CompressorState> m_state;
};

std::shared_ptr<IImageEncoder> CreateJpegEncoder(int quality, bool optimize, bool progressive);

} // namespace libjpeg
} // namespace vimage

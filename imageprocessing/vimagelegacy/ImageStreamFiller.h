#pragma once

#include "imageprocessing/vimagecodecs/IImageDecoder.h"
#include "imageprocessing/vimagecodecs/IImageEncoder.h"
#include "imageprocessing/vimagelegacy/LegacyInterfaces.h"
#include "Sources/Utils/vstreams/IStream.h"

#include <vector>

// The legacy image stream, from the position where the filler was made (all
// numbers unsigned 64-bit little-endian, offsets relative to that start):
//   0   "VCCH"
//   4   table offset T (0 until the first flush)
//   12  reserved 0
//   20  the encoded images, back to back in append order
//   T   reserved 0, then three lists (order, offset, size), each as its byte
//       length 8n and n numbers; the decoder's extension (u64 length and
//       bytes) and parameters, the encoder's extension and parameters.
// Reordering changes only the order list; images never move.
namespace vimage {
namespace legacy {

class ImageStreamFillerImp : public ImageStreamFiller
{
public:
    enum Mode
    {
        ReadOnly = 0,
        Reopened = 1,
        New = 2,
    };

    ImageStreamFillerImp(std::shared_ptr<vstreams::IStream> stream, std::shared_ptr<IImageEncoder> encoder,
                         std::shared_ptr<IImageDecoder> decoder, Mode mode, uint64_t start);
    // Flushes a writable filler that holds images, unless reading failed.
    ~ImageStreamFillerImp() override;

    size_t Count() override;
    bool Append(std::shared_ptr<IImage> image) override;
    std::shared_ptr<IImage> GetImage(size_t position) override;
    bool IsReadOnly() override;
    void Flush() override;
    bool Rotate(size_t position) override;
    void Reverse() override;

    // Reads the header and table of an existing stream at the start.
    bool ReadExisting();
    void DisableFlushOnDestroy() { m_flushOnDestroy = false; }

private:
    bool SeekTo(uint64_t position);
    bool WriteHeader();
    bool WriteList(const std::vector<uint64_t>& list);
    bool ReadList(std::vector<uint64_t>& list);

    std::shared_ptr<vstreams::IStream> m_stream;
    std::shared_ptr<IImageDecoder> m_decoder;
    std::shared_ptr<IImageEncoder> m_encoder;
    std::vector<uint64_t> m_order;
    std::vector<uint64_t> m_offsets;
    std::vector<uint64_t> m_sizes;
    Mode m_mode;
    uint64_t m_start;
    uint64_t m_writePosition;
    uint64_t m_headerFieldPosition = 0; // 0 until the header is written or read
    bool m_flushOnDestroy = true;
};

// A new, empty filler at the stream's position; nothing is written until the
// first image. Empty when any argument is missing or the stream is closed.
std::shared_ptr<ImageStreamFiller> CreateImageStreamFiller(std::shared_ptr<vstreams::IStream> stream,
                                                           std::shared_ptr<IImageEncoder> encoder,
                                                           std::shared_ptr<IImageDecoder> decoder);
// An existing legacy image stream at the stream's position, read-only or for
// appending after its images (over its old table). Empty, with nothing
// written, when the stream does not hold a complete and consistent one.
std::shared_ptr<ImageStreamFiller> OpenImageStreamFiller(std::shared_ptr<vstreams::IStream> stream, bool readOnly);

} // namespace legacy
} // namespace vimage

#pragma once

#include "imageprocessing/vimagejpegrows/IJpegExif.h"
#include "Sources/Utils/BiVector/BiBuffer.h"
#include "Sources/Utils/BiVector/BiString.h"

#include <memory>

struct jpeg_decompress_struct;

namespace vimage {
namespace libjpeg {

// Decodes a whole JPEG held in memory into pixel rows with libjpeg-turbo:
// rows top to bottom, output width x components bytes each, no gaps. Colour
// JPEGs give R, G, B (the library's default order, unlike the B, G, R of
// images); grey JPEGs one byte per pixel. It is also the decompressor of the
// camera's JPEG reader, which takes the EXIF data through IJpegExif.
//
// The ok flag is sticky: after a failed header or decode, Decompress refuses
// until a Load succeeds. A corrupt or truncated stream, including damaged
// image data the library would patch with made-up pixels, fails cleanly (the
// decompressor's error manager returns instead of ending the process), the
// decompressor is dropped and the reader stays usable. One thread at a time.
class JpegRowDecoder
{
public:
    JpegRowDecoder();
    ~JpegRowDecoder();
    JpegRowDecoder(const JpegRowDecoder&) = delete;
    JpegRowDecoder& operator=(const JpegRowDecoder&) = delete;

    // Not owned; null for none. Called after every valid header.
    void SetExifReader(IJpegExif* reader);

    // Destroys any decompressor and creates a fresh one; false when the
    // library cannot make one.
    bool ResetDecompressor();
    // Destroys any decompressor; the EXIF data stay.
    void ReleaseDecompressor();
    // The header step: a fresh decompressor over the bytes, the header read,
    // the output size computed and the EXIF data parsed (replacing earlier
    // data). False for null or no normal JPEG header ("Data does not seem to
    // be a normal JPEG" on the log hub); the decompressor is then dropped.
    // After true the decompressor reads from the bytes, which must stay
    // unchanged until the rows are decoded, and is ready to start. The ok
    // flag is not touched.
    bool ReadHeader(const BiString* jpegBytes);
    bool ReadHeader(const BiBuffer<unsigned char>& jpegBytes);
    // ReadHeader that sets the ok flag to its result.
    bool Load(const BiString* jpegBytes);
    // The header step, then the rows into `pixels`. The result also becomes
    // the ok flag.
    bool Decompress(const BiString& jpegBytes, BiString& pixels);
    // The rows of the JPEG whose header was just read into `pixels`; its
    // length becomes height x width x components. When its capacity is too
    // small it gets a new block of exactly that size with a growth step of a
    // quarter plus one. On failure its length is 0 and the decompressor is
    // dropped. The ok flag is not touched.
    bool DecodeRows(BiString& pixels);
    bool DecodeRows(BiBuffer<unsigned char>& pixels);

    bool IsOk() const { return m_ok; }
    // The EXIF data of the last header read, null when it had none.
    const ExifData* Exif() const;
    // The decoded size (components: 3 for colour, 1 for grey, 4 for CMYK)
    // once a header is read; 0 without a decompressor.
    int OutputWidth() const;
    int OutputHeight() const;
    int OutputComponents() const;
    // For inspection only (every libjpeg call on it belongs to the decoder):
    // present after a good header or decode, null otherwise.
    const jpeg_decompress_struct* Decompressor() const;
    // The last message of the JPEG library: the error that failed the last
    // header read or decode, or a warning it tolerated; empty when neither
    // met any.
    const char* LastError() const;

    struct State;

private:
    bool m_ok = true;
    std::unique_ptr<State> m_state;
};

} // namespace libjpeg
} // namespace vimage

#pragma once

#include "imageprocessing/vimagejpegrows/IJpegExif.h"
#include "Sources/Utils/BiVector/BiString.h"

#include <memory>

namespace vimage {
namespace libjpeg {

// Decodes a whole JPEG held in memory into pixel rows with libjpeg-turbo:
// rows top to bottom, output width x components bytes each, no gaps. Colour
// JPEGs give R, G, B (the library's default order, unlike the B, G, R of
// images); grey JPEGs one byte per pixel.
//
// The ok flag is sticky: after a failed header or decode, Decompress refuses
// until a Load succeeds. A corrupt or truncated stream fails cleanly (the
// decompressor's error manager returns instead of ending the process) and
// the reader stays usable. One thread at a time.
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
    // The header step: a fresh decompressor over the bytes, the header read
    // and the EXIF data parsed (replacing earlier data). False for null or
    // no normal JPEG header ("Data does not seem to be a normal JPEG" on the
    // log hub). After true the decompressor is ready to start. The ok flag
    // is not touched.
    bool ReadHeader(const BiString* jpegBytes);
    // ReadHeader that sets the ok flag to its result.
    bool Load(const BiString* jpegBytes);
    // The rows into `pixels`; its length becomes height x width x
    // components. When its capacity is too small it gets a new block of
    // exactly that size with a growth step of a quarter plus one. The
    // result also becomes the ok flag.
    bool Decompress(const BiString& jpegBytes, BiString& pixels);

    bool IsOk() const { return m_ok; }
    // The EXIF data of the last header read, null when it had none.
    const ExifData* Exif() const;
    // The last message of the JPEG library; empty after a clean decode.
    const char* LastError() const;

    struct State;

private:
    bool DecodeRows(const BiString& jpegBytes, BiString& pixels);

    bool m_ok = true;
    std::unique_ptr<State> m_state;
};

} // namespace libjpeg
} // namespace vimage

#pragma once

#include "imageprocessing/vimagejpegrows/JpegRowDecoder.h"
#include "Sources/Utils/BiVector/BiBuffer.h"

#include <cstdint>
#include <vector>

// Reads the JPEG files the photo camera downloads: the header and the EXIF
// focal data, and the pixels through JpegDecodeToBuffer. The image library's
// row decoder does the decompression and hands over each header's EXIF data;
// this reader keeps the focal values from them. One thread at a time.
class JpegExifReader : public vimage::libjpeg::IJpegExif
{
public:
    JpegExifReader();
    ~JpegExifReader() override = default;
    JpegExifReader(const JpegExifReader&) = delete;
    JpegExifReader& operator=(const JpegExifReader&) = delete;

    // A picture in memory; the bytes are copied, so the vector may go at
    // once. False for an empty vector (nothing else changes, no log line)
    // or a bad header ("Data does not seem to be a normal JPEG" on the log
    // hub). Sets the success flag to the result.
    bool LoadFromMemory(const std::vector<uint8_t>& jpeg);
    // A picture file; "Could not open file %s" when it cannot be read.
    // Sets the success flag to the result.
    bool LoadFromFile(const char* path);
    // ReadFocalData that sets the success flag to its result.
    bool LoadFromBuffer(const BiBuffer<unsigned char>* jpeg);
    // Reads the header of the whole JPEG file in jpeg and its EXIF data.
    // The decompressor then reads from jpeg's bytes, which must stay
    // unchanged until the pixels are decoded or the decompressor released.
    // False for a null buffer, or a bad header (an empty buffer is one; no
    // decompressor is kept). The success flag is not touched.
    bool ReadFocalData(const BiBuffer<unsigned char>* jpeg);
    // The rows of the JPEG just loaded into pixels (see JpegDecodeToBuffer);
    // on failure pixels is empty and the decompressor released.
    bool DecodeRows(BiBuffer<unsigned char>& pixels);
    void ReleaseDecompressor();

    // The result of the last load (true before any).
    bool IsOk() const { return m_ok; }

    // Focal length and sensor width in millimetres from the EXIF data of the
    // last load that found any: 0 before, and 0 when those data lack a value
    // needed. A load without EXIF data leaves both unchanged.
    float GetFocalLength() const { return m_focalLengthMm; }
    float SensorWidthMm() const { return m_sensorWidthMm; }
    // Image width x focal length / sensor width, in pixels; 0 without a
    // sensor width.
    float GetFocalLengthPx() const;
    // The loaded picture's size from its JPEG header; -1 without one.
    int GetImageWidth() const;
    int GetImageHeight() const;
    // The EXIF data of the last load, or null.
    const ExifData* Exif() const { return m_decoder.Exif(); }

    // The decoded size of the loaded JPEG (components: 3 for colour, 1 for
    // grey, 4 for CMYK); 0 without a decompressor.
    int OutputWidth() const { return m_decoder.OutputWidth(); }
    int OutputHeight() const { return m_decoder.OutputHeight(); }
    int OutputComponents() const { return m_decoder.OutputComponents(); }

    // After a successful load: header read, output size computed, not yet
    // started. Null otherwise. For inspection only.
    const jpeg_decompress_struct* Decompressor() const { return m_decoder.Decompressor(); }

    // Called by the decoder after each valid header; exif is null when the
    // JPEG has none, and then the focal values stay.
    void ReadFocalValues(const ExifData* exif) override;

private:
    vimage::libjpeg::JpegRowDecoder m_decoder;
    // The bytes of a picture loaded from memory or a file, which the
    // decompressor reads from.
    BiBuffer<unsigned char> m_ownBytes;
    bool m_ok = true;
    float m_focalLengthMm = 0.0f;
    float m_sensorWidthMm = 0.0f;
};

#pragma once

#include "imageprocessing/vimagejpegrows/JpegRowDecoder.h"
#include "Sources/Utils/BiVector/BiBuffer.h"

// Reads the JPEG files the photo camera downloads: the header and the EXIF
// focal data now, the pixels later through JpegDecodeToBuffer. The image
// library's row decoder does the decompression and hands over each header's
// EXIF data; this reader keeps the focal values from them. One thread at a
// time.
class JpegExifReader : public vimage::libjpeg::IJpegExif
{
public:
    JpegExifReader();
    ~JpegExifReader() override = default;
    JpegExifReader(const JpegExifReader&) = delete;
    JpegExifReader& operator=(const JpegExifReader&) = delete;

    // Reads the header of the whole JPEG file in jpeg (logging "Data does
    // not seem to be a normal JPEG" when it is not one) and its EXIF data.
    // The decompressor then reads from jpeg's bytes, which must stay
    // unchanged until the pixels are decoded or the decompressor released.
    // False for a null buffer or a bad header (no decompressor is kept).
    bool LoadFromBuffer(const BiBuffer<unsigned char>* jpeg);
    // The rows of the JPEG just loaded into pixels (see JpegDecodeToBuffer);
    // on failure pixels is empty and the decompressor released.
    bool DecodeRows(BiBuffer<unsigned char>& pixels);
    void ReleaseDecompressor();

    // Focal length and sensor width in millimetres from the EXIF data of the
    // last load that found any: 0 before, and 0 when those data lack a value
    // needed. A load without EXIF data leaves both unchanged.
    float FocalLengthMm() const { return m_focalLengthMm; }
    float SensorWidthMm() const { return m_sensorWidthMm; }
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
    float m_focalLengthMm = 0.0f;
    float m_sensorWidthMm = 0.0f;
};

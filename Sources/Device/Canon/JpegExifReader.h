#pragma once

#include "Sources/Utils/BiVector/BiBuffer.h"

struct JpegDecompressor;
typedef struct _ExifData ExifData;

// Reads the JPEG files the photo camera downloads: the header and the EXIF
// focal data now, the pixels later through JpegDecodeToBuffer. Holds at most
// one decompressor and the EXIF data of the last JPEG it loaded. One thread
// at a time.
class JpegExifReader
{
public:
    JpegExifReader() = default;
    ~JpegExifReader();
    JpegExifReader(const JpegExifReader&) = delete;
    JpegExifReader& operator=(const JpegExifReader&) = delete;

    // Reads the header of the whole JPEG file in jpeg (logging "Data does
    // not seem to be a normal JPEG" when it is not one) and its EXIF data.
    // The decompressor then reads from jpeg's bytes, which must stay
    // unchanged until the pixels are decoded or the decompressor released.
    // False for a null buffer or a bad header.
    bool LoadFromBuffer(const BiBuffer<unsigned char>* jpeg);
    void ReleaseDecompressor();

    // Focal length and sensor width in millimetres from the EXIF data of the
    // last load that found any: 0 before, and 0 when those data lack a value
    // needed. A load without EXIF data leaves both unchanged.
    float FocalLengthMm() const { return m_focalLengthMm; }
    float SensorWidthMm() const { return m_sensorWidthMm; }
    // The EXIF data of the last load, or null.
    ExifData* Exif() const { return m_exif; }

    // The decoded size of the loaded JPEG (components: 3 for colour, 1 for
    // grey, 4 for CMYK); 0 without a decompressor.
    int OutputWidth() const;
    int OutputHeight() const;
    int OutputComponents() const;

    // After a successful load: header read, output size computed, not yet
    // started. Null otherwise.
    JpegDecompressor* Decompressor() const { return m_decompressor; }

private:
    void ReadFocalData();

    JpegDecompressor* m_decompressor = nullptr;
    ExifData* m_exif = nullptr;
    float m_focalLengthMm = 0.0f;
    float m_sensorWidthMm = 0.0f;
};

/*
 * Loads a JPEG from memory, a file or a caller's buffer and keeps the focal values found in its
 * EXIF data. Once the bytes are there, the decoder's ReadHeader parses them and calls back
 * ReadFocalValues; DecodeRows can follow. The first two kinds of load copy into m_ownBytes, while
 * LoadFromBuffer leaves the decompressor reading the caller's bytes.
 */
#include "Sources/Device/Canon/JpegExifReader.h"

#include "Sources/Device/Canon/ExifFocalData.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <cstdio>
#include <limits>

JpegExifReader::JpegExifReader()
{
    m_decoder.SetExifReader(this);
}

bool JpegExifReader::LoadFromMemory(const std::vector<uint8_t>& jpeg)
{
    if (jpeg.empty())
        return false;
    // Append takes its count as int32_t, so a larger size would not survive the cast.
    if (jpeg.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        m_ok = false;
        return false;
    }
    // Released first, because the decompressor may still read from m_ownBytes, which is about to
    // be overwritten.
    m_decoder.ReleaseDecompressor();
    m_ownBytes.SetLength(0);
    if (!m_ownBytes.Append(jpeg.data(), static_cast<int32_t>(jpeg.size()))) {
        m_ok = false;
        return false;
    }
    m_ok = m_decoder.ReadHeader(m_ownBytes);
    return m_ok;
}

bool JpegExifReader::LoadFromFile(const char* path)
{
    m_decoder.ReleaseDecompressor();
    m_ownBytes.SetLength(0);
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) {
        LogHub::Log(QString::fromUtf8("Could not open file %1").arg(QString::fromLocal8Bit(path ? path : "")), false);
        m_ok = false;
        return false;
    }
    unsigned char chunk[65536];
    bool readOk = true;
    for (;;) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, file);
        if (n > 0 && !m_ownBytes.Append(chunk, static_cast<int32_t>(n))) {
            readOk = false;
            break;
        }
        // A short read means the end of the file or an error, which ferror tells apart. A
        // 70000-byte file takes reads of 65536 and 4464 bytes.
        if (n < sizeof chunk) {
            readOk = !std::ferror(file);
            break;
        }
    }
    std::fclose(file);
    // An unreadable or empty file is not a JPEG: the header step logs it.
    if (!readOk)
        m_ownBytes.SetLength(0);
    m_ok = m_decoder.ReadHeader(m_ownBytes);
    return m_ok;
}

bool JpegExifReader::LoadFromBuffer(const BiBuffer<unsigned char>* jpeg)
{
    m_ok = ReadFocalData(jpeg);
    return m_ok;
}

bool JpegExifReader::ReadFocalData(const BiBuffer<unsigned char>* jpeg)
{
    return jpeg && m_decoder.ReadHeader(*jpeg);
}

bool JpegExifReader::DecodeRows(BiBuffer<unsigned char>& pixels)
{
    return m_decoder.DecodeRows(pixels);
}

void JpegExifReader::ReleaseDecompressor()
{
    m_decoder.ReleaseDecompressor();
}

float JpegExifReader::GetFocalLengthPx() const
{
    // Guards the division below. A 6000 pixel wide image with a 50 mm focal length and a 25 mm
    // sensor gives 12000.
    if (!(m_sensorWidthMm > 0.0f))
        return 0.0f;
    return static_cast<float>(GetImageWidth()) * m_focalLengthMm / m_sensorWidthMm;
}

int JpegExifReader::GetImageWidth() const
{
    // OutputWidth gives 0 without a decompressor, so that case is tested here to answer -1.
    return m_decoder.Decompressor() ? m_decoder.OutputWidth() : -1;
}

int JpegExifReader::GetImageHeight() const
{
    return m_decoder.Decompressor() ? m_decoder.OutputHeight() : -1;
}

void JpegExifReader::ReadFocalValues(const ExifData* exif)
{
    if (!exif)
        return;
    m_focalLengthMm = ExifFocalLengthMm(exif);
    m_sensorWidthMm = ExifSensorWidthMm(exif);
}

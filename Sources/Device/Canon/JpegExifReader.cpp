#include "Sources/Device/Canon/JpegExifReader.h"

#include "Sources/Device/Canon/ExifFocalData.h"

JpegExifReader::JpegExifReader()
{
    m_decoder.SetExifReader(this);
}

bool JpegExifReader::LoadFromBuffer(const BiBuffer<unsigned char>* jpeg)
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

void JpegExifReader::ReadFocalValues(const ExifData* exif)
{
    if (!exif)
        return;
    m_focalLengthMm = ExifFocalLengthMm(exif);
    m_sensorWidthMm = ExifSensorWidthMm(exif);
}

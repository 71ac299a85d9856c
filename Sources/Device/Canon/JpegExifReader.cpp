#include "Sources/Device/Canon/JpegExifReader.h"

#include "Sources/Device/Canon/ExifFocalData.h"
#include "Sources/Device/Canon/JpegDecompressor.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <libexif/exif-data.h>

namespace {

// Kept free of objects with destructors: a libjpeg failure jumps out of it.
bool ReadHeader(JpegDecompressor* decompressor, const unsigned char* bytes, unsigned long size)
{
    jpeg_decompress_struct* info = &decompressor->info;
    if (setjmp(decompressor->errors.jump))
        return false;
    jpeg_mem_src(info, bytes, size);
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK)
        return false;
    jpeg_calc_output_dimensions(info);
    return true;
}

} // namespace

JpegExifReader::~JpegExifReader()
{
    ReleaseDecompressor();
    if (m_exif)
        exif_data_unref(m_exif);
}

void JpegExifReader::ReleaseDecompressor()
{
    DestroyJpegDecompressor(m_decompressor);
    m_decompressor = nullptr;
}

bool JpegExifReader::LoadFromBuffer(const BiBuffer<unsigned char>* jpeg)
{
    if (!jpeg)
        return false;
    ReleaseDecompressor();
    m_decompressor = CreateJpegDecompressor();
    if (!m_decompressor)
        return false;
    const int32_t length = jpeg->Length();
    if (!ReadHeader(m_decompressor, jpeg->Data(), static_cast<unsigned long>(length > 0 ? length : 0))) {
        LogHub::LogCString("Data does not seem to be a normal JPEG", false);
        ReleaseDecompressor();
        return false;
    }

    if (m_exif)
        exif_data_unref(m_exif);
    m_exif = exif_data_new_from_data(jpeg->Data(), static_cast<unsigned int>(length));
    // libexif answers an empty record when the file has no EXIF block.
    if (m_exif && !HasExifEntries(m_exif)) {
        exif_data_unref(m_exif);
        m_exif = nullptr;
    }
    if (m_exif)
        ReadFocalData();
    return true;
}

int JpegExifReader::OutputWidth() const
{
    return m_decompressor ? static_cast<int>(m_decompressor->info.output_width) : 0;
}

int JpegExifReader::OutputHeight() const
{
    return m_decompressor ? static_cast<int>(m_decompressor->info.output_height) : 0;
}

int JpegExifReader::OutputComponents() const
{
    return m_decompressor ? m_decompressor->info.output_components : 0;
}

void JpegExifReader::ReadFocalData()
{
    m_focalLengthMm = ExifFocalLengthMm(m_exif);
    m_sensorWidthMm = ExifSensorWidthMm(m_exif);
}

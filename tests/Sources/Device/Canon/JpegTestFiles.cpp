/*
 * Builds JPEG files in memory for the reader tests: Gradient makes the pixels, MakeExif an
 * optional block of focal tags, EncodeJpeg joins both into a file with libjpeg, and ToBuffer
 * copies the bytes into the buffer type the reader takes. Both C libraries return malloc memory,
 * which is copied into a vector and freed here, so callers own plain vectors.
 */
#include "tests/Sources/Device/Canon/JpegTestFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <libexif/exif-data.h>
#include <libexif/exif-entry.h>
#include <libexif/exif-utils.h>

namespace jpegtest {

std::vector<unsigned char> Gradient(int width, int height, int components)
{
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * components);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < components; ++c) {
                // The first channel rises from 0 to 255 across, the second downwards, the third
                // stays at 128. At width 33, x = 16 gives 16 * 255 / 32 = 127. The width must be
                // at least 2, and with more than one channel the height too, or this divides by
                // zero.
                const int value = c == 0 ? x * 255 / (width - 1) : c == 1 ? y * 255 / (height - 1) : 128;
                pixels[(static_cast<std::size_t>(y) * width + x) * components + c] = static_cast<unsigned char>(value);
            }
        }
    }
    return pixels;
}

std::vector<unsigned char> EncodeJpeg(const std::vector<unsigned char>& pixels, int width, int height, int components,
                                      int quality, const std::vector<unsigned char>& exif)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // Must be set before jpeg_create_compress, which already reports its errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // With out null, libjpeg allocates the memory and enlarges it as needed; freeing it is left to
    // this function.
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Derives its settings from in_color_space, so that comes first, and it would overwrite a
    // quality set earlier.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // libjpeg accepts extra markers only after jpeg_start_compress and before the first scanline.
    // EXIF data belongs in APP1.
    if (!exif.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned int>(exif.size()));
    const std::size_t rowBytes = static_cast<std::size_t>(width) * components;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(pixels.data()) + info.next_scanline * rowBytes;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // out and outSize are final only after jpeg_finish_compress. Destroying info doesn't free out,
    // hence the separate free.
    std::vector<unsigned char> bytes(out, out + outSize);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

namespace {

ExifEntry* AddEntry(ExifData* exif, ExifIfd ifd, ExifTag tag, ExifFormat format, unsigned size)
{
    ExifMem* mem = exif_mem_new_default();
    ExifEntry* entry = exif_entry_new_mem(mem);
    // Allocated from the same ExifMem as the entry, because the entry frees its data through it.
    entry->data = static_cast<unsigned char*>(exif_mem_alloc(mem, size));
    entry->size = size;
    entry->tag = tag;
    entry->format = format;
    // ASCII counts its bytes, including the closing zero; the other formats used here hold one
    // value whatever its size.
    entry->components = format == EXIF_FORMAT_ASCII ? size : 1;
    exif_content_add_entry(exif->ifd[ifd], entry);
    // Drops this function's own references. The content now holds the entry, so the returned
    // pointer is valid only as long as exif lives.
    exif_mem_unref(mem);
    exif_entry_unref(entry);
    return entry;
}

void AddRational(ExifData* exif, ExifTag tag, double value, ExifByteOrder order)
{
    ExifEntry* entry = AddEntry(exif, EXIF_IFD_EXIF, tag, EXIF_FORMAT_RATIONAL, 8);
    // Stored in thousandths, rounded by the added 0.5: 35.5 becomes 35500 / 1000. The value must
    // not be negative, since ExifLong is unsigned.
    const ExifRational r = {static_cast<ExifLong>(value * 1000 + 0.5), 1000};
    exif_set_rational(entry->data, order, r);
}

} // namespace

// A negative field leaves its tag out, while 0 is written, so missing and zero tags can be tested
// apart.
std::vector<unsigned char> MakeExif(const FocalTags& tags)
{
    ExifData* exif = exif_data_new();
    // Write exactly the tags asked for: no mandatory tags added.
    exif_data_unset_option(exif, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    const ExifByteOrder order = tags.bigEndian ? EXIF_BYTE_ORDER_MOTOROLA : EXIF_BYTE_ORDER_INTEL;
    exif_data_set_byte_order(exif, order);

    // Written in every case, so the block has an entry even if no focal tag is asked for. The 6
    // bytes include the closing zero.
    ExifEntry* make = AddEntry(exif, EXIF_IFD_0, EXIF_TAG_MAKE, EXIF_FORMAT_ASCII, 6);
    std::memcpy(make->data, "Canon", 6);
    if (tags.focalLength >= 0)
        AddRational(exif, EXIF_TAG_FOCAL_LENGTH, tags.focalLength, order);
    if (tags.pixelXDimension >= 0) {
        if (tags.bigEndian) {
            // Big-endian blocks also store the width as a 16-bit value, which covers both formats
            // but limits it to 65535.
            ExifEntry* e = AddEntry(exif, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, EXIF_FORMAT_SHORT, 2);
            exif_set_short(e->data, order, static_cast<ExifShort>(tags.pixelXDimension));
        } else {
            ExifEntry* e = AddEntry(exif, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, EXIF_FORMAT_LONG, 4);
            exif_set_long(e->data, order, static_cast<ExifLong>(tags.pixelXDimension));
        }
    }
    if (tags.focalPlaneXResolution >= 0)
        AddRational(exif, EXIF_TAG_FOCAL_PLANE_X_RESOLUTION, tags.focalPlaneXResolution, order);
    if (tags.focalPlaneUnit >= 0) {
        ExifEntry* e = AddEntry(exif, EXIF_IFD_EXIF, EXIF_TAG_FOCAL_PLANE_RESOLUTION_UNIT, EXIF_FORMAT_SHORT, 2);
        exif_set_short(e->data, order, static_cast<ExifShort>(tags.focalPlaneUnit));
    }

    unsigned char* data = nullptr;
    unsigned int size = 0;
    // The saved data starts with the Exif identifier that an APP1 marker needs, so EncodeJpeg can
    // write it unchanged.
    exif_data_save_data(exif, &data, &size);
    std::vector<unsigned char> bytes(data, data + size);
    std::free(data);
    exif_data_unref(exif);
    return bytes;
}

BiBuffer<unsigned char> ToBuffer(const std::vector<unsigned char>& bytes)
{
    BiBuffer<unsigned char> buffer;
    buffer.Append(bytes.data(), static_cast<int32_t>(bytes.size()));
    return buffer;
}

} // namespace jpegtest

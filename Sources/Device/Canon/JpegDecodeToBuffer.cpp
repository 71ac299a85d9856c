#include "Sources/Device/Canon/JpegDecodeToBuffer.h"

#include "Sources/Device/Canon/JpegDecompressor.h"
#include "Sources/Device/Canon/JpegExifReader.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace {

// The two steps below call libjpeg, whose failures jump back to their
// setjmp, so they hold no objects with destructors.

bool StartDecompress(JpegDecompressor* decompressor, int64_t& size)
{
    jpeg_decompress_struct* info = &decompressor->info;
    if (setjmp(decompressor->errors.jump))
        return false;
    if (!jpeg_start_decompress(info))
        return false;
    size = static_cast<int64_t>(info->output_width) * info->output_height * info->output_components;
    return true;
}

bool ReadRowsAndFinish(JpegDecompressor* decompressor, unsigned char* pixels)
{
    jpeg_decompress_struct* info = &decompressor->info;
    if (setjmp(decompressor->errors.jump))
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(info->output_width) * info->output_components;
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = pixels + static_cast<std::size_t>(info->output_scanline) * rowBytes;
        if (jpeg_read_scanlines(info, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(info);
    return true;
}

// A new block of exactly size bytes when the buffer is smaller, keeping its
// bytes, with the growth step of a block made at that size.
bool MakeRoom(BiBuffer<unsigned char>& pixels, int32_t size)
{
    if (pixels.Capacity() < size) {
        BiBuffer<unsigned char> larger(size);
        if (larger.Capacity() < size || !larger.Append(pixels.Data(), pixels.Length()))
            return false;
        pixels = std::move(larger);
    }
    pixels.SetLength(size);
    return true;
}

} // namespace

bool JpegDecodeToBuffer(JpegExifReader& reader, const BiBuffer<unsigned char>& jpeg, BiBuffer<unsigned char>& pixels)
{
    if (!reader.LoadFromBuffer(&jpeg)) {
        pixels.SetLength(0);
        return false;
    }
    JpegDecompressor* decompressor = reader.Decompressor();
    int64_t size = 0;
    bool ok = StartDecompress(decompressor, size);
    if (ok && size > std::numeric_limits<int32_t>::max())
        ok = false;
    if (ok)
        ok = MakeRoom(pixels, static_cast<int32_t>(size));
    if (ok)
        ok = ReadRowsAndFinish(decompressor, pixels.Data());
    if (!ok) {
        // A failed read leaves the decompressor mid-image; drop it.
        reader.ReleaseDecompressor();
        pixels.SetLength(0);
    }
    return ok;
}

#include "Sources/Utils/PngFiles/PngFile.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <png.h>

#include <sys/stat.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <string>

namespace PngFile {

namespace {

// Deflate expands at most 1032 times, and a pixel read in the file's own
// format takes at most 16 times the bits it has in the file (a 1-bit grey
// pixel with a tRNS chunk becomes two bytes). A header that promises more
// pixel bytes than that cannot be backed by the file, so it is refused
// before the pixel block is allocated.
constexpr uint64_t kMaxBytesPerFileByte = 1032u * 16u;
constexpr uint64_t kSlackBytes = 1u << 16;

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Frees what libpng holds when a read stops early.
struct ImageGuard
{
    png_image& image;
    ~ImageGuard() { png_image_free(&image); }
};

} // namespace

bool Load(const char* path, int32_t& width, int32_t& height, int32_t& byteCount, int32_t& bytesPerComponent,
          int32_t& channels, BiBuffer<unsigned char>& pixels)
{
    if (!path)
        return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file)
        return false;
    struct stat facts = {};
    if (fstat(fileno(file.get()), &facts) != 0 || !S_ISREG(facts.st_mode))
        return false;

    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    ImageGuard guard{image};
    if (!png_image_begin_read_from_stdio(&image, file.get()))
        return false;
    if (image.format & PNG_FORMAT_FLAG_COLORMAP) {
        LogHub::LogCString("ERROR ColorMapped png not supported", false);
        return false;
    }

    channels = ((image.format & PNG_FORMAT_FLAG_COLOR) ? 3 : 1) + ((image.format & PNG_FORMAT_FLAG_ALPHA) ? 1 : 0);
    bytesPerComponent = (image.format & PNG_FORMAT_FLAG_LINEAR) ? 2 : 1;
    const uint64_t size = static_cast<uint64_t>(image.width) * static_cast<uint64_t>(channels) *
                          static_cast<uint64_t>(bytesPerComponent) * static_cast<uint64_t>(image.height);
    if (image.width > static_cast<png_uint_32>(std::numeric_limits<int32_t>::max()) ||
        image.height > static_cast<png_uint_32>(std::numeric_limits<int32_t>::max()) ||
        size > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        return false;
    if (size > static_cast<uint64_t>(facts.st_size) * kMaxBytesPerFileByte + kSlackBytes)
        return false;
    width = static_cast<int32_t>(image.width);
    height = static_cast<int32_t>(image.height);
    byteCount = static_cast<int32_t>(size);

    std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[size]);
    if (!block)
        return false;
    // Row stride 0: rows follow each other without padding.
    if (!png_image_finish_read(&image, nullptr, block.get(), 0, nullptr))
        return false;
    pixels.SetLength(0);
    return pixels.Append(block.get(), byteCount);
}

bool Save(const char* path, int32_t width, int32_t height, bool sixteenBitGrey, const void* pixels)
{
    if (!path)
        return false;
    LogHub::LogCString(("Save PNG: " + std::string(path)).c_str(), false);
    if (width <= 0 || height <= 0 || !pixels)
        return false;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = sixteenBitGrey ? PNG_FORMAT_LINEAR_Y : PNG_FORMAT_RGB;
    // Keep all 16 bits of depth frames (no conversion to 8 bits).
    const int ok = png_image_write_to_file(&image, path, 0, pixels, 0, nullptr);
    png_image_free(&image);
    return ok != 0;
}

} // namespace PngFile

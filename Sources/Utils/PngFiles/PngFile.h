#pragma once

#include "Sources/Utils/BiVector/BiBuffer.h"

#include <cstdint>

// PNG files of depth and colour frames, over libpng's simplified interface.
namespace PngFile {

// Reads the whole image in the file's own format: 1 (grey) or 3 (colour)
// channels, plus one for alpha (a tRNS chunk counts as alpha), with 1 byte
// per component, or 2 (host byte order, linear) for a 16-bit file. Rows
// follow each other without padding (16-bit colour with alpha comes back
// premultiplied, as libpng gives linear data); byteCount = width x channels x
// bytesPerComponent x height. The pixels replace the buffer's content.
// False for a missing, unreadable or corrupt file and for a colour-mapped
// (palette) PNG, which is logged; the buffer is then left unchanged and the
// other outputs are not meaningful.
bool Load(const char* path, int32_t& width, int32_t& height, int32_t& byteCount, int32_t& bytesPerComponent,
          int32_t& channels, BiBuffer<unsigned char>& pixels);

// Writes width x height pixels without row padding: 16-bit linear grey in
// host byte order when sixteenBitGrey, else 8-bit RGB. Logs the path. False
// when the file cannot be written (a partly written file is removed).
bool Save(const char* path, int32_t width, int32_t height, bool sixteenBitGrey, const void* pixels);

} // namespace PngFile

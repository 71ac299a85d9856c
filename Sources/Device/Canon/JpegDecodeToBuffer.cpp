/*
 * Reads the header before the rows, because DecodeRows works on the decompressor that
 * ReadFocalData sets up.
 */
#include "Sources/Device/Canon/JpegDecodeToBuffer.h"

#include "Sources/Device/Canon/JpegExifReader.h"

bool JpegDecodeToBuffer(JpegExifReader& reader, const BiBuffer<unsigned char>& jpeg, BiBuffer<unsigned char>& pixels)
{
    if (!reader.ReadFocalData(&jpeg)) {
        pixels.SetLength(0);
        return false;
    }
    return reader.DecodeRows(pixels);
}

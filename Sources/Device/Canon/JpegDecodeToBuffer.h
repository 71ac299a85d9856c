#pragma once

#include "Sources/Utils/BiVector/BiBuffer.h"

class JpegExifReader;

// Decodes a whole JPEG file held in jpeg into pixels through the reader
// (which also takes the file's EXIF focal data): rows without padding, one
// byte per component, in the decompressor's default output (RGB for colour,
// grey for one channel). The pixel buffer is reused when large enough.
// False for a bad header, damaged or truncated data and images of more
// than 2 GB of pixels; pixels is then empty. Nothing ends the process.
bool JpegDecodeToBuffer(JpegExifReader& reader, const BiBuffer<unsigned char>& jpeg,
                        BiBuffer<unsigned char>& pixels);

#pragma once

// libjpeg's decompressor with an error manager that hands failures back to
// the caller: the library's default one ends the process. Private to this
// folder; every libjpeg call on it runs under SetJmp as shown in the sources.

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

struct JpegErrorManager
{
    jpeg_error_mgr pub;
    // Where a failure returns to; set by the function that calls libjpeg.
    std::jmp_buf jump;
};

struct JpegDecompressor
{
    jpeg_decompress_struct info;
    JpegErrorManager errors;
};

// A fresh decompressor, or null when it cannot be made.
JpegDecompressor* CreateJpegDecompressor();
// Destroys a decompressor in any state; null is ignored.
void DestroyJpegDecompressor(JpegDecompressor* decompressor);

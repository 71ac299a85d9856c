#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace vimage {
namespace libjpeg {

// The one error manager of the tree's libjpeg users: it hands a fatal
// libjpeg error back to the caller instead of ending the process, as the
// library's standard one does. The function that calls into libjpeg arms
// `jump` with setjmp first and treats a return through it as failure;
// between setjmp and the library calls it keeps no object with a destructor.
//
// The decompressor only warns about damaged or missing image data and fills
// the gap with made-up pixels; such warnings fail the same way. Warnings
// that lose no pixel (extra bytes between markers, an unknown JFIF revision
// or Adobe transform code, odd scan parameters of a sequential file) are
// tolerated. Messages are kept, never printed.
struct JpegErrorManager
{
    jpeg_error_mgr pub; // first: the library sees a plain jpeg_error_mgr
    std::jmp_buf jump;
    char lastMessage[JMSG_LENGTH_MAX];
};

// Fills the manager and returns the pointer to put into cinfo.err.
jpeg_error_mgr* InstallJpegErrorManager(JpegErrorManager& manager);

} // namespace libjpeg
} // namespace vimage

#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace vimage {
namespace libjpeg {

// An error manager that hands a fatal libjpeg error back to the caller
// instead of ending the process, as the library's standard one does. The
// function that calls into libjpeg arms `jump` with setjmp first and treats
// a return through it as failure; between setjmp and the library calls it
// keeps no object with a destructor. Messages are kept, never printed.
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

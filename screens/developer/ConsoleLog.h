#pragma once

// Formats printf-style and logs the line as an ordinary line (not flagged
// for the user); a null format logs nothing. Also the mesh repair code's
// logging function.
void LogFormat(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

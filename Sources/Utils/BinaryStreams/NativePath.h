#pragma once

#include <string>

// Paths travel through the program in their stored form, with backslashes
// between components; files are opened with the platform's own separator.
std::string ToNativePath(const char* path);

#pragma once

#include <cstddef>
#include <string>

// The file name of an MTL map statement ("map_Kd [options] file"): options
// are skipped by their argument rules and the file name is the whole rest
// of the line, spaces included. Malformed option arguments set the error
// flag and give an empty name.
std::string ReadMapFileName(const std::string& line, size_t start, bool& error);

/*
 * Lets tests write and read whole files in binary and build repeatable byte patterns for comparing
 * contents.
 */
#pragma once

#include <fstream>
#include <iterator>
#include <string>

// Whole-file access through the standard library, independent of the
// streams under test.
namespace filebytes {

inline void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Read(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// 31 is odd, so the bytes run through all 256 values before repeating; seed shifts the values.
// Byte 9 with seed 0 is 279 & 0xff = 23.
inline std::string Pattern(std::size_t size, unsigned seed = 0)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + seed) & 0xff);
    return bytes;
}

} // namespace filebytes

#pragma once

// The two program tables the fusion OpenCL layer reads, all integers
// little-endian:
//  binary table: u32 count; per program u32 name length (NUL counted), the
//    name and its NUL, u64 binary size, the binary.
//  packed table: u32 plain size, u32 packed size, one LZO1X stream of the
//    plain table: u32 count; per program u32 name length (NUL counted), the
//    name and its NUL, u32 text size (NUL counted), the text and its NUL.
#include <string>
#include <utility>
#include <vector>

namespace kernelpack {

using NamedBytes = std::pair<std::string, std::string>;

std::string BinaryTable(const std::vector<NamedBytes>& binaries);
std::string PlainSourceTable(const std::vector<NamedBytes>& sources);
// The plain source table LZO1X-compressed behind its two sizes; empty when
// compression fails.
std::string PackedSourceTable(const std::vector<NamedBytes>& sources);

} // namespace kernelpack

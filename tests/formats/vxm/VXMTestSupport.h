#pragma once

#include "imageprocessing/vimage/IImage.h"
#include "imageprocessing/vimage/IImageContainer.h"
#include "Sources/Utils/vstreams/IStream.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vxmtest {

struct ToolResult
{
    int exitCode = -1;
    std::string output;
};
ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& folder = "");

// A colour image whose pixels depend on `seed`.
std::shared_ptr<vimage::IImage> MakeImage(int width, int height, int seed);
// `count` JPEG images in a memory payload.
std::shared_ptr<vimage::IImageContainer> MakeJpegContainer(int count, int seed);
std::vector<uint8_t> Pixels(const std::shared_ptr<vimage::IImage>& image);

std::vector<char> ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::vector<char>& bytes);
std::vector<char> Bytes(const std::string& text);
// Bytes 0..count-1 of a fixed pattern.
std::vector<char> PatternBytes(size_t count);

// The container's entries, read with 7z from a copy whose first bytes are
// the ZIP signature again: the metadata decoded from CBOR.
nlohmann::json ExtractMetadataWith7z(const std::string& containerPath, const std::string& folder);
std::string MetadataPassword(const std::vector<char>& key);

// A minimal CBOR writer, independent of the JSON library, for fixtures.
struct Cbor
{
    std::vector<uint8_t> bytes;
    Cbor& Head(uint8_t major, uint64_t value);
    Cbor& Map(uint64_t count) { return Head(5, count); }
    Cbor& Array(uint64_t count) { return Head(4, count); }
    Cbor& Uint(uint64_t value) { return Head(0, value); }
    Cbor& Text(const std::string& text);
    Cbor& Bool(bool value);
};

} // namespace vxmtest

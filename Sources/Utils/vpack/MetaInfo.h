#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vpack {

// The index of one packed name: where every chunk, subpack, pack and record
// lies, how large it is and its MD5 digest (Base64, 24 characters). All
// indices count from 0 within the name; every field is a little-endian int32
// in the stored block.
struct ChunkInfo
{
    int32_t indexInRecord = 0;
    int32_t chunkIndex = 0;
    int32_t subpackIndex = 0;
    int32_t packIndex = 0;
    int32_t recordIndex = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t offsetInSubpack = 0;
    int32_t offsetInPack = 0;
    int32_t size = 0;
    int32_t digestLength = 0;
    int32_t nameLength = 0;
    int32_t reserved = 0;
    std::string digest;
    std::string name;
};

struct SubpackInfo
{
    int32_t indexInPack = 0;
    int32_t subpackIndex = 0;
    int32_t packIndex = 0;
    int32_t recordIndex = 0;
    int32_t offsetInPack = 0;
    int32_t size = 0;
    int32_t digestLength = 0;
    int32_t chunkCount = 0;
    int32_t reserved = 0;
    std::string digest;
    std::vector<int32_t> chunkIndices; // in the order the chunks were written
};

struct PackInfo
{
    int32_t indexInRecord = 0;
    int32_t packIndex = 0;
    int32_t recordIndex = 0;
    int32_t size = 0;
    int32_t digestLength = 0;
    int32_t subpackCount = 0;
    int32_t chunkCount = 0;
    int32_t reserved = 0;
    std::string digest;
    std::vector<int32_t> subpackIndices;
};

struct RecordInfo
{
    int32_t recordIndex = 0;
    int32_t chunkCount = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t subpackCount = 0;
    int32_t packCount = 0;
    int32_t reserved = 0;
    std::vector<int32_t> chunkIndices;
    std::vector<int32_t> subpackIndices; // in the order they were closed
    std::vector<int32_t> packIndices;
};

struct MetaInfo
{
    int32_t chunkCount = 0;
    int32_t subpackCount = 0;
    int32_t packCount = 0;
    int32_t recordCount = 0;
    int32_t reserved = 0;
    std::vector<ChunkInfo> chunks;
    std::vector<SubpackInfo> subpacks;
    std::vector<PackInfo> packs;
    std::vector<RecordInfo> records;
};

// Sizes of the fixed parts in the stored block.
constexpr int kChunkInfoBytes = 52;
constexpr int kSubpackInfoBytes = 36;
constexpr int kPackInfoBytes = 32;
constexpr int kRecordInfoBytes = 28;
constexpr int kMetaHeaderBytes = 20;

// Every range, count, list length and cross-reference of the block; false
// at the first inconsistency (a chunk of size 0, an image size of 0, ...).
bool ValidateMetaInfo(const MetaInfo& info);

} // namespace vpack

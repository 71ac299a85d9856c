#pragma once

#include "Sources/Utils/vpack/CompressedDataBank.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"

#include <memory>
#include <string>
#include <vector>

namespace vpacktest {

// Bytes of a chunk whose content tells where it came from.
inline std::vector<char> ChunkBytes(size_t size, int seed)
{
    std::vector<char> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + static_cast<size_t>(seed) * 7) & 0xFF);
    return bytes;
}

// A bank under `name` with one record per element of `records`, each
// holding chunks of the given sizes, in memory streams.
inline std::shared_ptr<vpack::CompressedDataBank> MakeBank(const std::string& name,
                                                           const std::vector<std::vector<size_t>>& records,
                                                           int width = 64, int height = 48)
{
    auto bank = std::make_shared<vpack::CompressedDataBank>();
    int seed = 0;
    for (const auto& chunks : records) {
        const uint64_t r = bank->AddRecord(name, {width, height}, vstreams::OpenStdMemoryStream());
        for (size_t size : chunks)
            bank->AppendChunk(name, r, ChunkBytes(size, seed++));
        width *= 2;
        height *= 2;
    }
    return bank;
}

} // namespace vpacktest

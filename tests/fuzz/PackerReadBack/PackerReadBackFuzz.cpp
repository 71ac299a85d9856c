// The packer's read side: a bank made from the bytes (records of chunks,
// the cutting parameters) is packed into memory, the output is cut short by
// a given count, and every entry is read back. Entries come back whole at
// their stated size or empty, the block reads as meta info, nothing
// crashes.
#include "Sources/Utils/vpack/CompressedDataBank.h"
#include "Sources/Utils/vpack/MetaInfoSerializer.h"
#include "Sources/Utils/vpack/Packer.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr const char* kMagic = "orbqinfo";
constexpr const char* kName = "jpg";

} // namespace

// Bytes: record count (1 to 4), first subpack start, first subpack count,
// subpack limit in MiB (0 or 1), bytes to cut from the output (two bytes,
// little-endian); then chunks: record index, length (two bytes), data.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return 0;
    const int records = 1 + data[0] % 4;
    vpack::PackParams params;
    params.firstSubpackStart = data[1] % 16;
    params.firstSubpackImagesCount = data[2] % 16;
    params.subpackMaxSizeMB = data[3] % 2;
    const size_t cut = size_t(data[4]) | size_t(data[5]) << 8;

    auto bank = std::make_shared<vpack::CompressedDataBank>();
    for (int r = 0; r < records; ++r)
        bank->AddRecord(kName, {64 << r, 48 << r}, vstreams::OpenStdMemoryStream());
    size_t at = 6;
    while (at + 3 <= size) {
        const uint64_t record = data[at] % records;
        const size_t length = std::min(size_t(data[at + 1]) | size_t(data[at + 2]) << 8, size - at - 3);
        bank->AppendChunk(kName, record, std::vector<char>(data + at + 3, data + at + 3 + length));
        at += 3 + length;
    }
    bank->SortRecords(kName);

    std::vector<char> output;
    auto packer = vpack::CreatePacker(kMagic, bank, {{kName, params}}, vstreams::MakeVectorStream(&output));
    if (!packer->Pack({}))
        return 0;
    output.resize(output.size() - std::min(cut, output.size()));

    const uint64_t entries = packer->GetEntryCount(kName);
    for (uint64_t i = 0; i <= entries; ++i) {
        std::vector<char> entry = packer->ReadEntry(kName, i);
        if (!entry.empty() && (i == entries || entry.size() != packer->GetEntrySize(kName, i)))
            std::abort();
        if (i == 0 && !entry.empty()) {
            auto serializer = vpack::CreateMetaInfoSerializer(kMagic, vpack::MetaInfo{});
            if (!serializer->ReadFrom(vstreams::MakeVectorStream(&entry)))
                std::abort();
        }
    }
    if (!packer->ReadEntry("absent", 0).empty())
        std::abort();
    return 0;
}

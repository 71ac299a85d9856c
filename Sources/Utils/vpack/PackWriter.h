#pragma once

#include "Sources/Utils/Hashing/MD5Accumulator.h"
#include "Sources/Utils/vpack/CompressedDataBank.h"
#include "Sources/Utils/vpack/MetaInfo.h"
#include "Sources/Utils/vpack/PackTypes.h"
#include "Sources/Utils/vpack/PackWorker.h"
#include "Sources/Utils/vstreams/IStream.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vpack {

// Writes one name's chunks, record after record, closing subpacks and packs
// at their limits, and fills the name's meta info with every offset, size
// and digest on the way. Lives for one name.
class PackWriter
{
public:
    PackWriter(const ICompressedDataBank& bank, const std::string& name, MetaInfo& meta, const PackParams& params,
               vstreams::IStream& output, const PackWorker& worker, const std::function<void(double)>& progress);

    // The pack offsets and sizes to append to the name's entries; false on a
    // cancel, a chunk that cannot be read or written in full, a limit of
    // 2048 MiB or more, or output growing past 2^31 - 1 bytes.
    bool Write(std::vector<int64_t>& packStarts, std::vector<int64_t>& packSizes);

private:
    bool WriteRecordChunks(const std::vector<int32_t>& chunks, bool checkLimits);
    bool WriteChunk(int32_t chunk);
    void CloseSubpack();
    void ClosePack();

    const ICompressedDataBank& m_bank;
    const std::string& m_name;
    MetaInfo& m_meta;
    vstreams::IStream& m_output;
    const PackWorker& m_worker;
    const std::function<void(double)>& m_progress;

    bool m_limitsValid = true;
    int32_t m_subpackLimit = 0;
    std::vector<int32_t> m_packLimits;
    int32_t m_firstSubpackStart = 0;
    int32_t m_firstSubpackImagesCount = 0;

    std::shared_ptr<vhash::IHashMD5Accumulator> m_chunkDigest;
    std::shared_ptr<vhash::IHashMD5Accumulator> m_subpackDigest;
    std::shared_ptr<vhash::IHashMD5Accumulator> m_packDigest;

    std::vector<int32_t> m_subpackChunks;
    std::vector<int32_t> m_packSubpacks;

    int32_t m_record = 0;
    int32_t m_nextSubpack = 0;
    int32_t m_nextPack = 0;
    int32_t m_subpackInPack = 0;
    int32_t m_packInRecord = 0;
    int64_t m_subpackBytes = 0;
    int32_t m_subpackChunkCount = 0;
    int64_t m_packBytes = 0;
    int32_t m_packChunkCount = 0;
    int64_t m_subpackOffsetInPack = 0;
    int32_t m_chunksWritten = 0;
    int64_t m_packStart = 0;
    std::vector<int64_t> m_packStarts;
    std::vector<int64_t> m_packSizes;
    std::vector<char> m_buffer;
};

} // namespace vpack

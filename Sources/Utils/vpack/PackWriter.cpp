#include "Sources/Utils/vpack/PackWriter.h"

#include "Sources/Utils/vpack/FirstSubpack.h"

#include <limits>

namespace vpack {
namespace {

constexpr int64_t kMaxOutput = std::numeric_limits<int32_t>::max();
// Limits are shifted into int32 bytes: 2048 MiB would overflow.
constexpr int32_t kMaxLimitMB = 2048;

bool ToBytes(int32_t megabytes, int32_t& bytes)
{
    if (megabytes >= kMaxLimitMB)
        return false;
    bytes = megabytes > 0 ? megabytes << 20 : 0;
    return true;
}

} // namespace

PackWriter::PackWriter(const ICompressedDataBank& bank, const std::string& name, MetaInfo& meta,
                       const PackParams& params, vstreams::IStream& output, const PackWorker& worker,
                       const std::function<void(double)>& progress)
    : m_bank(bank)
    , m_name(name)
    , m_meta(meta)
    , m_output(output)
    , m_worker(worker)
    , m_progress(progress)
    , m_firstSubpackStart(params.firstSubpackStart)
    , m_firstSubpackImagesCount(params.firstSubpackImagesCount)
    , m_chunkDigest(vhash::MakeMD5Accumulator())
    , m_subpackDigest(vhash::MakeMD5Accumulator())
    , m_packDigest(vhash::MakeMD5Accumulator())
{
    m_limitsValid = ToBytes(params.subpackMaxSizeMB, m_subpackLimit);
    for (int32_t megabytes : params.packMaxSizeMB) {
        int32_t bytes = 0;
        m_limitsValid = ToBytes(megabytes, bytes) && m_limitsValid;
        m_packLimits.push_back(bytes);
    }
    m_packStart = m_output.Position();
}

bool PackWriter::Write(std::vector<int64_t>& packStarts, std::vector<int64_t>& packSizes)
{
    if (!m_limitsValid || m_packStart < 0)
        return false;
    for (m_record = 0; m_record < m_meta.recordCount; ++m_record) {
        std::vector<int32_t> chunks = m_meta.records[m_record].chunkIndices;
        if (m_record == 0 && m_firstSubpackImagesCount > 0) {
            std::vector<int32_t> first;
            std::vector<int32_t> rest;
            SplitFirstSubpack(chunks, m_firstSubpackStart, m_firstSubpackImagesCount, first, rest);
            if (!WriteRecordChunks(first, false))
                return false;
            CloseSubpack();
            chunks = std::move(rest);
        }
        if (!WriteRecordChunks(chunks, true))
            return false;
        ClosePack();
        m_packStart = m_output.Position();
        m_packInRecord = 0;
        if (m_worker.IsCanceled())
            return false;
    }
    packStarts = m_packStarts;
    packSizes = m_packSizes;
    return true;
}

bool PackWriter::WriteRecordChunks(const std::vector<int32_t>& chunks, bool checkLimits)
{
    for (int32_t chunk : chunks) {
        if (checkLimits) {
            const int64_t size = m_meta.chunks[chunk].size;
            if (m_record < static_cast<int32_t>(m_packLimits.size()) && m_packLimits[m_record] > 0
                && m_packBytes + size > m_packLimits[m_record])
                ClosePack();
            if (m_subpackLimit > 0 && m_subpackBytes + size > m_subpackLimit)
                CloseSubpack();
        }
        if (!WriteChunk(chunk) || m_worker.IsCanceled())
            return false;
    }
    return true;
}

bool PackWriter::WriteChunk(int32_t chunk)
{
    ChunkInfo& info = m_meta.chunks[chunk];
    if (!m_bank.ReadChunk(m_name, static_cast<uint64_t>(m_record), static_cast<uint64_t>(info.indexInRecord),
                          m_buffer))
        return false;
    // Offsets and sizes of the packed form are int32: stop before the
    // output would pass them, and never record a chunk written short.
    const int64_t size = static_cast<int64_t>(m_buffer.size());
    const int64_t at = m_output.Position();
    if (at < 0 || at + size > kMaxOutput || size != info.size)
        return false;
    m_chunkDigest->UpdateRaw(m_buffer.data(), m_buffer.size());
    m_subpackDigest->UpdateRaw(m_buffer.data(), m_buffer.size());
    m_packDigest->UpdateRaw(m_buffer.data(), m_buffer.size());
    if (!m_output.IsOpen() || (size > 0 && m_output.Write(m_buffer.data(), size) != size))
        return false;

    info.subpackIndex = m_nextSubpack;
    info.packIndex = m_nextPack;
    info.digest = m_chunkDigest->Base64Digest();
    info.digestLength = static_cast<int32_t>(info.digest.size());
    info.offsetInSubpack = static_cast<int32_t>(m_subpackBytes);
    info.offsetInPack = static_cast<int32_t>(m_packBytes);
    ++m_subpackChunkCount;
    ++m_packChunkCount;
    m_subpackBytes += info.size;
    m_packBytes += info.size;
    m_subpackChunks.push_back(chunk);
    ++m_chunksWritten;
    if (m_progress)
        m_progress(static_cast<double>(m_chunksWritten) / m_meta.chunkCount);
    return true;
}

void PackWriter::CloseSubpack()
{
    if (m_subpackChunkCount == 0)
        return;
    SubpackInfo subpack;
    subpack.indexInPack = m_subpackInPack;
    subpack.subpackIndex = m_nextSubpack;
    subpack.packIndex = m_nextPack;
    subpack.recordIndex = m_record;
    subpack.offsetInPack = static_cast<int32_t>(m_subpackOffsetInPack);
    subpack.size = static_cast<int32_t>(m_subpackBytes);
    subpack.digest = m_subpackDigest->Base64Digest();
    subpack.digestLength = static_cast<int32_t>(subpack.digest.size());
    subpack.chunkCount = m_subpackChunkCount;
    subpack.chunkIndices = std::move(m_subpackChunks);
    m_subpackChunks.clear();
    m_meta.subpacks.push_back(std::move(subpack));
    ++m_meta.subpackCount;

    m_packSubpacks.push_back(m_nextSubpack);
    RecordInfo& record = m_meta.records[m_record];
    ++record.subpackCount;
    record.subpackIndices.push_back(m_nextSubpack);

    m_subpackOffsetInPack += m_subpackBytes;
    m_subpackBytes = 0;
    m_subpackChunkCount = 0;
    ++m_nextSubpack;
    ++m_subpackInPack;
}

void PackWriter::ClosePack()
{
    if (m_packChunkCount == 0)
        return;
    CloseSubpack();
    PackInfo pack;
    pack.indexInRecord = m_packInRecord;
    pack.packIndex = m_nextPack;
    pack.recordIndex = m_record;
    pack.size = static_cast<int32_t>(m_packBytes);
    pack.digest = m_packDigest->Base64Digest();
    pack.digestLength = static_cast<int32_t>(pack.digest.size());
    pack.subpackCount = static_cast<int32_t>(m_packSubpacks.size());
    pack.chunkCount = m_packChunkCount;
    pack.subpackIndices = std::move(m_packSubpacks);
    m_packSubpacks.clear();
    m_meta.packs.push_back(std::move(pack));
    ++m_meta.packCount;

    RecordInfo& record = m_meta.records[m_record];
    ++record.packCount;
    record.packIndices.push_back(m_nextPack);
    m_packStarts.push_back(m_packStart);
    m_packSizes.push_back(m_packBytes);

    m_packStart = m_output.Position();
    m_packBytes = 0;
    m_packChunkCount = 0;
    m_subpackOffsetInPack = 0;
    m_subpackInPack = 0;
    ++m_nextPack;
    ++m_packInRecord;
}

} // namespace vpack

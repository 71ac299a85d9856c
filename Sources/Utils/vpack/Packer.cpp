/*
 * Writes the chunks and meta info of each name into one output stream and remembers where each
 * part landed, so it can be read back. Pack and StartPack both lead to PackBody, which holds
 * m_mutex for the whole run and passes one name at a time to PackName. That builds the MetaInfo,
 * lets a PackWriter write the packs and complete it, then appends the serialized block. The entry
 * getters take the same mutex, so a call made during a run waits for its end.
 */
#include "Sources/Utils/vpack/Packer.h"

#include "Sources/Utils/vpack/MetaInfoSerializer.h"
#include "Sources/Utils/vpack/PackWriter.h"

#include <limits>

namespace vpack {

PackerImp::PackerImp(std::string name, std::shared_ptr<ICompressedDataBank> bank,
                     std::map<std::string, PackParams> params, std::shared_ptr<vstreams::IStream> output)
    : m_name(std::move(name))
    , m_params(std::move(params))
    , m_bank(std::move(bank))
    , m_output(std::move(output))
{
}

// m_worker is declared last and so destroyed first, which keeps the mutex, bank and stream alive
// while the thread finishes.
PackerImp::~PackerImp() = default; // the worker member waits for its thread

bool PackerImp::Pack(ProgressFunction progress)
{
    // The cancel flag is not cleared here, so after an earlier Cancel PackName stops at its first
    // check and the result is false.
    if (!m_worker.WaitForPrevious())
        return false;
    return PackBody(progress);
}

void PackerImp::StartPack(ProgressFunction progress, std::function<void(bool)> done)
{
    if (!m_worker.WaitForPrevious()) {
        if (done)
            done(false);
        return;
    }
    // Cleared before the start, so a Cancel that comes after StartPack has returned is not wiped
    // out by the new run.
    m_worker.ClearCancel();
    m_worker.Start([this, progress = std::move(progress), done = std::move(done)] {
        const bool result = PackBody(progress);
        // The packer may be gone once `done` returns.
        if (done)
            done(result);
    });
}

void PackerImp::Cancel()
{
    // Goes to the worker without m_mutex: the run holds that lock from start to end, so waiting
    // for it would delay the cancel until nothing was left to stop.
    m_worker.Cancel();
}

bool PackerImp::PackBody(const ProgressFunction& progress)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bank || !m_output)
        return false;
    if (progress)
        progress(0.0);
    // Old entries go before the stream is rewound, since the new output overwrites the bytes they
    // point at.
    m_entries.clear();
    if (m_output->Seek(0) != 0)
        return false;
    const std::vector<std::string> names = m_bank->GetNames();
    if (names.empty())
        return false;
    for (const std::string& name : names)
        if (!PackName(name, progress))
            return false;
    if (progress)
        progress(1.0);
    // Reached only when every name succeeded. A later run then fails at the null check above,
    // before m_entries is cleared, so the finished entries stay readable.
    m_bank.reset();
    return true;
}

bool PackerImp::PackName(const std::string& name, const ProgressFunction& progress)
{
    const uint64_t recordCount = m_bank->GetRecordCount(name);
    if (recordCount == 0 || m_worker.IsCanceled())
        return false;
    constexpr uint64_t kInt32End = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    if (recordCount >= kInt32End)
        return false;
    // Element 0 is held for the meta block, whose place is known only once the packs are written.
    // Until then its size of 0 makes ReadEntry return nothing.
    PackEntries& entries = m_entries[name];
    entries.offsets = {0};
    entries.sizes = {0};

    MetaInfo meta;
    meta.recordCount = static_cast<int32_t>(recordCount);
    uint64_t nextChunk = 0;
    // Chunk numbers run on across the records of a name: records of 3 and 2 chunks get 0, 1, 2 and
    // 3, 4. The sum is tested before the casts, so each number fits an int32_t.
    for (uint64_t r = 0; r < recordCount; ++r) {
        RecordInfo record;
        record.recordIndex = static_cast<int32_t>(r);
        const RecordSize size = m_bank->GetRecordSize(name, r);
        record.width = size.width;
        record.height = size.height;
        const uint64_t chunks = m_bank->GetChunkCount(name, r);
        if (nextChunk + chunks >= kInt32End)
            return false;
        record.chunkCount = static_cast<int32_t>(chunks);
        for (uint64_t k = 0; k < chunks; ++k)
            record.chunkIndices.push_back(static_cast<int32_t>(nextChunk++));
        meta.records.push_back(std::move(record));
    }
    meta.chunkCount = static_cast<int32_t>(nextChunk);
    if (m_worker.IsCanceled())
        return false;

    // The numbers given out above have no gaps or repeats, so each element is filled exactly once.
    // In that example chunk 4 gets recordIndex 1 and indexInRecord 1.
    meta.chunks.resize(static_cast<size_t>(meta.chunkCount));
    for (const RecordInfo& record : meta.records) {
        for (int32_t k = 0; k < record.chunkCount; ++k) {
            ChunkInfo& chunk = meta.chunks[static_cast<size_t>(record.chunkIndices[k])];
            chunk.indexInRecord = k;
            chunk.chunkIndex = record.chunkIndices[k];
            chunk.recordIndex = record.recordIndex;
            chunk.width = record.width;
            chunk.height = record.height;
            const uint64_t size = m_bank->GetChunkSize(name, static_cast<uint64_t>(record.recordIndex),
                                                       static_cast<uint64_t>(k));
            if (size >= kInt32End)
                return false;
            chunk.size = static_cast<int32_t>(size);
            chunk.name = name;
            chunk.nameLength = static_cast<int32_t>(name.size());
        }
    }
    if (m_worker.IsCanceled())
        return false;

    const auto found = m_params.find(name);
    const PackParams params = found != m_params.end() ? found->second : PackParams{};
    std::vector<int64_t> packStarts;
    std::vector<int64_t> packSizes;
    PackWriter writer(*m_bank, name, meta, params, *m_output, m_worker, progress);
    if (!writer.Write(packStarts, packSizes))
        return false;
    // A failed name keeps its one empty entry, so nobody uploads its packs.
    if (m_worker.IsCanceled() || !ValidateMetaInfo(meta))
        return false;
    entries.offsets.insert(entries.offsets.end(), packStarts.begin(), packStarts.end());
    for (int64_t size : packSizes)
        entries.sizes.push_back(static_cast<uint64_t>(size));
    // The position after the last pack is where the block begins. With packs at 0 and 100 and a
    // position of 160, the offsets end up as {160, 0, 100}.
    const int64_t start = m_output->Position();
    if (start < 0 || !CreateMetaInfoSerializer(m_name, meta)->WriteTo(m_output))
        return false;
    entries.offsets[0] = start;
    entries.sizes[0] = static_cast<uint64_t>(m_output->Position() - start);
    return true;
}

uint64_t PackerImp::GetEntryCount(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_entries.find(name);
    if (it == m_entries.end() || it->second.offsets.size() != it->second.sizes.size())
        return 0;
    return it->second.offsets.size();
}

uint64_t PackerImp::GetEntrySize(const std::string& name, uint64_t index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_entries.find(name);
    if (it == m_entries.end() || index >= it->second.sizes.size())
        return 0;
    return it->second.sizes[index];
}

int64_t PackerImp::GetEntryOffset(const std::string& name, uint64_t index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_entries.find(name);
    if (it == m_entries.end() || index >= it->second.offsets.size())
        return -1;
    return it->second.offsets[index];
}

std::vector<char> PackerImp::ReadEntry(const std::string& name, uint64_t index)
{
    {
        // This lock ends with its block because the two getters below lock m_mutex themselves and
        // a std::mutex is not recursive.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_entries.count(name) == 0)
            return {};
    }
    const int64_t offset = GetEntryOffset(name, index);
    const uint64_t size = GetEntrySize(name, index);
    // Size 0 covers a bad index as well as the placeholder of a failed name; the upper bound keeps
    // the cast to int64_t for Read from turning negative.
    if (offset < 0 || size == 0 || size > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return {};
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_output || m_output->Seek(offset) != offset || !m_output->IsOpen())
        return {};
    std::vector<char> bytes(static_cast<size_t>(size));
    if (m_output->Read(bytes.data(), static_cast<int64_t>(size)) != static_cast<int64_t>(size))
        return {};
    return bytes;
}

std::shared_ptr<IPacker> CreatePacker(const std::string& name, std::shared_ptr<ICompressedDataBank> bank,
                                      const std::map<std::string, PackParams>& params,
                                      std::shared_ptr<vstreams::IStream> output)
{
    return std::make_shared<PackerImp>(name, std::move(bank), params, std::move(output));
}

} // namespace vpack

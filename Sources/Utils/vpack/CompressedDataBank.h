#pragma once

#include "Sources/Utils/vpack/PackTypes.h"
#include "Sources/Utils/vstreams/IStream.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vpack {

// The hand-over between a data preparer and the packer: encoded images
// grouped by name into records, each record's chunks lying back to back in
// a stream of its own. Absent names and indices out of range give the
// neutral answer, never an error.
class ICompressedDataBank
{
public:
    virtual ~ICompressedDataBank() = default;
    // In the order the first record of each name was added.
    virtual const std::vector<std::string>& GetNames() const = 0;
    virtual uint64_t GetRecordCount(const std::string& name) const = 0;
    virtual RecordSize GetRecordSize(const std::string& name, uint64_t record) const = 0;
    virtual uint64_t GetChunkCount(const std::string& name, uint64_t record) const = 0;
    // Seeks the record's stream, so two readers of one record must not
    // overlap. On a failed read the vector keeps its new size.
    virtual bool ReadChunk(const std::string& name, uint64_t record, uint64_t chunk, std::vector<char>& out) const = 0;
    virtual uint64_t GetChunkSize(const std::string& name, uint64_t record, uint64_t chunk) const = 0;
};

struct BankRecord
{
    RecordSize size;
    std::vector<uint64_t> offsets; // first byte of each chunk in the stream
    std::vector<uint64_t> sizes;   // same length as offsets
    std::shared_ptr<vstreams::IStream> stream;
};

// Filled by one preparer run on one thread, sorted, then only read. No lock.
class CompressedDataBank : public ICompressedDataBank
{
public:
    const std::vector<std::string>& GetNames() const override;
    uint64_t GetRecordCount(const std::string& name) const override;
    RecordSize GetRecordSize(const std::string& name, uint64_t record) const override;
    uint64_t GetChunkCount(const std::string& name, uint64_t record) const override;
    bool ReadChunk(const std::string& name, uint64_t record, uint64_t chunk, std::vector<char>& out) const override;
    uint64_t GetChunkSize(const std::string& name, uint64_t record, uint64_t chunk) const override;

    // A new record without chunks; its index under the name.
    uint64_t AddRecord(const std::string& name, RecordSize size, std::shared_ptr<vstreams::IStream> stream);
    // Writes the bytes at the end of the record's stream. Even a failed
    // write leaves a chunk entry behind (its size is what the stream moved).
    bool AppendChunk(const std::string& name, uint64_t record, const std::vector<char>& bytes);
    // Width ascending, equal widths by ascending area. Record indices handed
    // out before are no longer valid.
    void SortRecords(const std::string& name);
    bool HasName(const std::string& name) const;

private:
    const BankRecord* Find(const std::string& name, uint64_t record) const;

    std::map<std::string, std::vector<BankRecord>> m_records;
    std::vector<std::string> m_names;
};

} // namespace vpack

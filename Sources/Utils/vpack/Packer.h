#pragma once

#include "Sources/Utils/vpack/CompressedDataBank.h"
#include "Sources/Utils/vpack/PackTypes.h"
#include "Sources/Utils/vpack/PackWorker.h"
#include "Sources/Utils/vstreams/IStream.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vpack {

using ProgressFunction = std::function<void(double)>;

// Copies a bank's chunks into one output stream, per name cut into packs
// and subpacks, followed by the name's meta-info block; then serves each
// name's entries: 0 the block, 1.. the packs in order.
class IPacker
{
public:
    virtual ~IPacker() = default;
    // Runs on the caller's thread; a cancel asked before stays in force.
    virtual bool Pack(ProgressFunction progress) = 0;
    // Clears the cancel flag and runs on a worker thread, then calls `done`.
    virtual void StartPack(ProgressFunction progress, std::function<void(bool)> done) = 0;
    virtual uint64_t GetEntryCount(const std::string& name) = 0;
    virtual uint64_t GetEntrySize(const std::string& name, uint64_t index) = 0;
    // Empty on any failure.
    virtual std::vector<char> ReadEntry(const std::string& name, uint64_t index) = 0;
    virtual void Cancel() = 0;
};

struct PackEntries
{
    std::vector<int64_t> offsets; // element 0 the block, then the packs
    std::vector<uint64_t> sizes;
};

class PackerImp : public IPacker
{
public:
    PackerImp(std::string name, std::shared_ptr<ICompressedDataBank> bank,
              std::map<std::string, PackParams> params, std::shared_ptr<vstreams::IStream> output);
    ~PackerImp() override;

    bool Pack(ProgressFunction progress) override;
    void StartPack(ProgressFunction progress, std::function<void(bool)> done) override;
    uint64_t GetEntryCount(const std::string& name) override;
    uint64_t GetEntrySize(const std::string& name, uint64_t index) override;
    std::vector<char> ReadEntry(const std::string& name, uint64_t index) override;
    void Cancel() override;

    // -1 for an absent name or index.
    int64_t GetEntryOffset(const std::string& name, uint64_t index);

private:
    bool PackBody(const ProgressFunction& progress);
    bool PackName(const std::string& name, const ProgressFunction& progress);

    std::mutex m_mutex;
    std::string m_name;
    std::map<std::string, PackParams> m_params;
    std::shared_ptr<ICompressedDataBank> m_bank;
    std::shared_ptr<vstreams::IStream> m_output;
    std::map<std::string, PackEntries> m_entries;
    PackWorker m_worker;
};

// `name` becomes the magic of every meta-info block ("orbqinfo" here).
std::shared_ptr<IPacker> CreatePacker(const std::string& name, std::shared_ptr<ICompressedDataBank> bank,
                                      const std::map<std::string, PackParams>& params,
                                      std::shared_ptr<vstreams::IStream> output);

} // namespace vpack

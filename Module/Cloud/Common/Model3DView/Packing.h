#pragma once

#include "Module/Cloud/Common/UploadFileProvider.h"
#include "Sources/Utils/vpack/CompressedDataBank.h"
#include "Sources/Utils/vpack/Packer.h"
#include "Sources/Utils/vstreams/TempFolder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cloud {
namespace model3dview {

enum PackingCode : int
{
    PackingOk = 0,
    PackingInvalidInputs = 1,
    PackingFailed = 2,
};

// The long-side bounds of the web colour levels (pixels).
struct LevelBoundsSettings
{
    int baseMax = 1024;
    int sdMin = 1200;
    int sdMax = 2048;
    int hdMin = 2268;
};

// One data bank of the preparing step with the file it becomes.
struct PreparedData
{
    std::shared_ptr<vpack::ICompressedDataBank> bank;
    UploadFileDescription description;
};

// What the data packer receives per bank entry; the same for every entry.
struct PackEntrySettings
{
    int subPackMaxSizeMB = 5;
    std::vector<int> packMaxSizesMB{7, 10, 20}; // base, SD, HD
    int startFrame = 0;
    int firstSubPackImageCount = 40;
};

struct PackingInput
{
    std::function<void(double)> progress;
    std::shared_ptr<vstreams::ITempFolder> tempFolder;
    std::vector<PreparedData> preparedData;
    PackEntrySettings entrySettings;
};

struct PackingResult
{
    int code = PackingOk;
    std::vector<std::shared_ptr<UploadFileProviderBase>> providers;
};

// One packed part; reads it from the shared packer on every GetData, which
// keeps the packer, its output and its bank alive.
class PackFileProvider : public UploadFileProviderBase
{
public:
    PackFileProvider(std::shared_ptr<vpack::IPacker> packer, std::string entryName, uint64_t partIndex,
                     UploadFileDescription description);
    QByteArray GetData() override;
    // The part's size from the pack's index, without reading it.
    int GetContentLength() override;

    const std::string& EntryName() const { return m_entryName; }
    uint64_t PartIndex() const { return m_partIndex; }

private:
    std::shared_ptr<vpack::IPacker> m_packer;
    std::string m_entryName;
    uint64_t m_partIndex;
};

} // namespace model3dview
} // namespace cloud

/*
 * Turns each prepared data bank into a pack and lists the pack's parts as upload providers. Pack
 * builds one packer per bank, runs it, and only after it succeeds asks how many parts every entry
 * has, adding a provider for each. The providers of a bank share its packer and name their part by
 * entry name and index, so the bytes are fetched when an upload asks for them. The first bank that
 * fails ends the run.
 */
#include "Module/Cloud/Common/Model3DView/Generator.h"

#include <map>

namespace cloud {
namespace model3dview {

PackFileProvider::PackFileProvider(std::shared_ptr<vpack::IPacker> packer, std::string entryName,
                                   uint64_t partIndex, UploadFileDescription description)
    : UploadFileProviderBase(std::move(description))
    , m_packer(std::move(packer))
    , m_entryName(std::move(entryName))
    , m_partIndex(partIndex)
{
}

QByteArray PackFileProvider::GetData()
{
    // Without a packer the data is empty here and the length below is 0, so the two answers agree.
    if (!m_packer)
        return QByteArray();
    const std::vector<char> bytes = m_packer->ReadEntry(m_entryName, m_partIndex);
    return QByteArray(bytes.data(), int(bytes.size()));
}

int PackFileProvider::GetContentLength()
{
    return m_packer ? int(m_packer->GetEntrySize(m_entryName, m_partIndex)) : 0;
}

std::shared_ptr<vpack::IPacker> Generator::BuildPacker(const PackingInput& input,
                                                       const std::shared_ptr<vpack::ICompressedDataBank>& bank,
                                                       const std::shared_ptr<vstreams::ITempFolder>& tempFolder)
{
    if (!bank || !tempFolder)
        return nullptr;
    vpack::PackParams params;
    params.subpackMaxSizeMB = input.entrySettings.subPackMaxSizeMB;
    params.packMaxSizeMB.assign(input.entrySettings.packMaxSizesMB.begin(), input.entrySettings.packMaxSizesMB.end());
    params.firstSubpackStart = input.entrySettings.startFrame;
    params.firstSubpackImagesCount = input.entrySettings.firstSubPackImageCount;
    std::map<std::string, vpack::PackParams> settings;
    // Every entry name of the bank gets its own copy of the same limits.
    for (const std::string& name : bank->GetNames())
        settings[name] = params;
    auto output = tempFolder->CreateTempFile(std::string(), false);
    if (!output)
        return nullptr;
    return std::make_shared<vpack::PackerImp>("orbqinfo", bank, std::move(settings), std::move(output));
}

void Generator::AddPackFileProviders(const std::shared_ptr<vpack::IPacker>& packer, const std::string& entryName,
                                     const UploadFileDescription& description,
                                     std::vector<std::shared_ptr<UploadFileProviderBase>>& providers)
{
    if (!packer)
        return;
    const uint64_t parts = packer->GetEntryCount(entryName);
    for (uint64_t part = 0; part < parts; ++part)
        providers.push_back(std::make_shared<PackFileProvider>(packer, entryName, part, description));
}

PackingResult Generator::Pack(const PackingInput& input)
{
    PackingResult result;
    if (input.preparedData.empty()) {
        result.code = PackingInvalidInputs;
        return result;
    }
    const size_t count = input.preparedData.size();
    for (size_t i = 0; i < count; ++i) {
        const PreparedData& data = input.preparedData[i];
        const auto packer = BuildPacker(input, data.bank, input.tempFolder);
        if (!packer) {
            result.code = PackingFailed;
            return result;
        }
        const auto& progress = input.progress;
        // Each bank fills an equal share of the progress: with two banks, the second one half done
        // reports (1 + 0.5) / 2 = 0.75.
        const bool packed = packer->Pack([&progress, i, count](double fraction) {
            if (progress)
                progress((double(i) + fraction) / double(count));
        });
        if (!packed) {
            // Providers of banks packed earlier are still in the result, so the code has to be
            // checked before the list is used.
            result.code = PackingFailed;
            return result;
        }
        // The bank is known to be non-null here, because BuildPacker gives no packer without one.
        for (const std::string& name : data.bank->GetNames())
            AddPackFileProviders(packer, name, data.description, result.providers);
    }
    return result;
}

} // namespace model3dview
} // namespace cloud

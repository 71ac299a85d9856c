#pragma once

#include "Sources/Utils/vzip/IZipArchive.h"

namespace vzip {

class ZipArchiveHandler;

// The archive handed out by the factories: forwards to a shared handler,
// which every entry stream shares too, so the archive lives as long as the
// last of them.
class ZipArchiveImp : public IZipArchive
{
public:
    explicit ZipArchiveImp(std::shared_ptr<ZipArchiveHandler> handler);

    bool AddEntry(const std::string& name, std::shared_ptr<vstreams::IStream> stream,
                  const EntryOptions& options) override;
    bool ReplaceEntry(const std::string& name, std::shared_ptr<vstreams::IStream> stream,
                      const EntryOptions& options) override;
    bool ExtractEntry(const std::string& name, const std::string& password,
                      std::shared_ptr<vstreams::IStream> output) override;
    std::shared_ptr<IZipFileStream> OpenEntry(const std::string& name, const std::string& password) override;
    bool Commit(const std::function<void(double)>& progress) override;
    int64_t EntryCount() override;
    std::string EntryName(int64_t index) override;
    std::vector<std::string> EntryNames() override;

private:
    std::shared_ptr<ZipArchiveHandler> m_handler;
};

} // namespace vzip

#include "Sources/Utils/vzip/ZipArchiveImp.h"

#include "Sources/Utils/vzip/ZipArchiveHandler.h"

namespace vzip {

ZipArchiveImp::ZipArchiveImp(std::shared_ptr<ZipArchiveHandler> handler)
    : m_handler(std::move(handler))
{
}

bool ZipArchiveImp::AddEntry(const std::string& name, std::shared_ptr<vstreams::IStream> stream,
                             const EntryOptions& options)
{
    return m_handler->AddEntry(name, std::move(stream), options);
}

bool ZipArchiveImp::ReplaceEntry(const std::string& name, std::shared_ptr<vstreams::IStream> stream,
                                 const EntryOptions& options)
{
    return m_handler->ReplaceEntry(name, std::move(stream), options);
}

bool ZipArchiveImp::ExtractEntry(const std::string& name, const std::string& password,
                                 std::shared_ptr<vstreams::IStream> output)
{
    return m_handler->ExtractEntry(name, password, std::move(output));
}

std::shared_ptr<IZipFileStream> ZipArchiveImp::OpenEntry(const std::string& name, const std::string& password)
{
    auto inner = m_handler->OpenEntryFile(name, password);
    if (!inner)
        return {};
    return std::make_shared<ZipEntryReadStream>(std::move(inner), m_handler, name, password);
}

bool ZipArchiveImp::Commit(const std::function<void(double)>& progress)
{
    return m_handler->Commit(progress);
}

int64_t ZipArchiveImp::EntryCount() { return m_handler->EntryCount(); }
std::string ZipArchiveImp::EntryName(int64_t index) { return m_handler->EntryName(index); }
std::vector<std::string> ZipArchiveImp::EntryNames() { return m_handler->EntryNames(); }

std::shared_ptr<IZipArchive> OpenArchive(const std::string& path)
{
    if (path.empty())
        return {};
    auto handler = std::make_shared<ZipArchiveHandler>();
    if (!handler->Open(path))
        return {};
    return std::make_shared<ZipArchiveImp>(std::move(handler));
}

std::shared_ptr<IZipArchive> OpenArchiveWithMagic(const std::string& path, const std::string& magic)
{
    if (path.empty() || magic.size() != 4)
        return {};
    const ZipSourceLayered::Magic bytes = {magic[0], magic[1], magic[2], magic[3]};
    auto handler = std::make_shared<ZipArchiveHandler>();
    if (!handler->OpenWithMagic(path, bytes))
        return {};
    return std::make_shared<ZipArchiveImp>(std::move(handler));
}

std::shared_ptr<IZipArchive> OpenArchiveStream(std::shared_ptr<vstreams::IStream> stream)
{
    if (!stream)
        return {};
    auto handler = std::make_shared<ZipArchiveHandler>();
    if (!handler->OpenStream(std::move(stream)))
        return {};
    return std::make_shared<ZipArchiveImp>(std::move(handler));
}

} // namespace vzip

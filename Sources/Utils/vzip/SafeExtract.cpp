#include "Sources/Utils/vzip/SafeExtract.h"

#include "Sources/Utils/vstreams/FileUtils.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "Sources/Utils/vstreams/StreamUtils.h"

#include <QFileInfo>

#include <algorithm>
#include <cctype>

namespace vzip {

namespace {

std::vector<std::string> Components(const std::string& name)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (c == '/' || c == '\\') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

bool RunsThroughLink(const std::string& folder, const std::vector<std::string>& parts)
{
    std::string path = folder;
    for (const std::string& part : parts) {
        if (part.empty() || part == ".")
            continue;
        path += "/" + part;
        if (QFileInfo(QString::fromStdString(path)).isSymLink())
            return true;
    }
    return false;
}

} // namespace

bool IsSafeEntryName(const std::string& name)
{
    if (name.empty() || name.find('\0') != std::string::npos)
        return false;
    if (name[0] == '/' || name[0] == '\\')
        return false;
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    const auto parts = Components(name);
    return std::none_of(parts.begin(), parts.end(), [](const std::string& part) { return part == ".."; });
}

bool ExtractEntryToFolder(IZipArchive& archive, const std::string& entryName, const std::string& password,
                          const std::string& folder)
{
    if (folder.empty() || !IsSafeEntryName(entryName) || !vstreams::DirectoryExists(folder))
        return false;
    const auto parts = Components(entryName);
    if (RunsThroughLink(folder, parts))
        return false;

    std::string relative = entryName;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const std::string target = folder + "/" + relative;
    if (relative.back() == '/')
        return vstreams::MakeDirectory(target, false);

    auto entry = archive.OpenEntry(entryName, password);
    if (!entry)
        return false;
    const int64_t size = entry->Size();
    if (!vstreams::MakeDirectory(vstreams::DirectoryOf(target), false))
        return false;
    auto output = vstreams::OpenFileStream(target, vstreams::OpenMode::Write | vstreams::OpenMode::Truncate);
    if (!output)
        return false;
    bool ok = vstreams::CopyBytes(entry, size, output, vstreams::DefaultCopyChunk);
    output.reset();
    // The file's size on disk shows whether the buffered bytes arrived.
    ok = ok && vstreams::FileSize(target) == size;
    if (!ok)
        vstreams::RemoveFile(target);
    return ok;
}

} // namespace vzip

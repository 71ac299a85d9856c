/*
 * Serves entries of a ZIP archive as an image array. The two open functions settle a list of entry
 * indices, one by filtering names and the other by checking indices from the caller, and hand it
 * with the open archive to the array. GetImage then turns an index into a name, reads that entry
 * into memory and decodes it, giving an empty pointer when a step fails.
 */
#include "imageprocessing/vimagezip/ZipImageArray.h"

#include "imageprocessing/vimagecodecs/CodecStreams.h"
#include "imageprocessing/vimagecodecs/CvCodecs.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "Sources/Utils/vzip/SafeExtract.h"

#include <algorithm>
#include <map>

namespace vimage {

namespace {

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The size test comes first, as text.size() - suffix.size() would wrap around for a text
    // shorter than the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsImageName(const std::string& name, const std::string& extension)
{
    if (name.empty() || name.find("__MACOSX") != std::string::npos || name.find("DS_Store") != std::string::npos
        || EndsWith(name, ".db"))
        return false;
    // Case matters: with the extension ".png" the name "A.PNG" is skipped.
    if (!extension.empty() && !EndsWith(name, extension))
        return false;
    // front() and back() need a non-empty name, which the first test has ensured. The leading dot
    // is looked for in the whole entry name, so "dir/.x.png" passes this line.
    if (name.front() == '.' || name.back() == '/' || name.back() == '\\')
        return false;
    return vzip::IsSafeEntryName(name);
}

} // namespace

ZipImageArrayImp::ZipImageArrayImp(std::shared_ptr<vzip::IZipArchive> archive, std::string password,
                                   std::vector<uint64_t> entryIndices)
    : m_archive(std::move(archive))
    , m_password(std::move(password))
    , m_entryIndices(std::move(entryIndices))
{
}

size_t ZipImageArrayImp::Count()
{
    return m_entryIndices.size();
}

std::shared_ptr<IImage> ZipImageArrayImp::GetImage(size_t index)
{
    if (index >= m_entryIndices.size())
        return {};
    // Looked up by name: of two entries with one name, the archive decides.
    const std::string name = m_archive->EntryName(static_cast<int64_t>(m_entryIndices[index]));
    if (name.empty())
        return {};
    const auto entry = m_archive->OpenEntry(name, m_password);
    if (!entry)
        return {};
    const int64_t size = entry->Size();
    // The size is checked before the buffer is allocated, since it comes from the archive. Exactly
    // 256 MiB is still accepted.
    if (size <= 0 || size > kMaxZipImageEntryBytes)
        return {};
    try {
        std::vector<char> bytes(static_cast<size_t>(size));
        // Reading to the end checks the entry's CRC (and AES authentication).
        if (!ReadExactly(*entry, bytes.data(), size))
            return {};
        // The stream is given the address of the local buffer, so it must not be read once this
        // function has returned.
        return opencv::DecodeImage(vstreams::MakeVectorStream(&bytes), bytes.size());
    } catch (const std::bad_alloc&) {
        // Too little memory for the buffer or the decoding counts as an unreadable image, like the
        // failures above.
        return {};
    }
}

std::vector<size_t> ListZipImageEntries(const std::shared_ptr<vzip::IZipArchive>& archive,
                                        const std::string& extension)
{
    if (!archive)
        return {};
    // The map both sorts and removes duplicates. Entries b.png, a.png, b.png at 0, 1, 2 give the
    // indices 1, 2. The order is by bytes, so "img10.png" comes before "img2.png" unless the
    // numbers are padded.
    std::map<std::string, size_t> byName;
    for (int64_t i = 0; i < archive->EntryCount(); ++i) {
        const std::string name = archive->EntryName(i);
        if (IsImageName(name, extension))
            byName[name] = static_cast<size_t>(i);
    }
    std::vector<size_t> indices;
    indices.reserve(byName.size());
    for (const auto& entry : byName)
        indices.push_back(entry.second);
    return indices;
}

std::shared_ptr<IImageArray> OpenZipImageArray(const std::string& zipPath, const std::string& extension,
                                               const std::string& password)
{
    auto archive = vzip::OpenArchive(zipPath);
    if (!archive || archive->EntryCount() <= 0)
        return {};
    const auto listed = ListZipImageEntries(archive, extension);
    if (listed.empty())
        return {};
    return std::make_shared<ZipImageArrayImp>(std::move(archive), password,
                                              std::vector<uint64_t>(listed.begin(), listed.end()));
}

std::shared_ptr<IImageArray> OpenZipImageArrayFromIndices(const std::string& zipPath,
                                                          const std::vector<size_t>& entryIndices,
                                                          const std::string& password)
{
    if (entryIndices.empty())
        return {};
    auto archive = vzip::OpenArchive(zipPath);
    if (!archive)
        return {};
    const int64_t count = archive->EntryCount();
    if (count <= 0)
        return {};
    // Checking the largest index covers the whole list; max_element may be dereferenced because an
    // empty list was turned away above. The count is known to be positive, so the cast to unsigned
    // keeps its value.
    const auto largest = *std::max_element(entryIndices.begin(), entryIndices.end());
    if (largest >= static_cast<uint64_t>(count))
        return {};
    return std::make_shared<ZipImageArrayImp>(std::move(archive), password,
                                              std::vector<uint64_t>(entryIndices.begin(), entryIndices.end()));
}

} // namespace vimage

/*
 * Reads an operator's images as encoded bytes, from plain files or ZIP entries, and decodes them
 * one at a time against an expected size. The base class holds the size rules and the decoding;
 * the two local classes supply the count and the raw bytes through SourceCount and ReadBytes.
 * GetImage reads a whole image under a byte limit, looks at its header and then decodes, while
 * DeclaresOtherSize reads a capped head to tell a wrong size from a broken image. The factories
 * return null when there is nothing to read.
 */
#include "screens/arfactory/masks/ImportedImages.h"

#include "imageprocessing/vimagecodecs/CodecStreams.h"
#include "imageprocessing/vimagecodecs/CvCodecs.h"
#include "imageprocessing/vimagecodecs/ImageLimits.h"
#include "imageprocessing/vimagezip/ZipImageArray.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "Sources/Utils/vzip/IZipArchive.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Far more than any image header the size check needs (PNG: 24 bytes; a
// JPEG's frame header may follow a few segments).
constexpr uint64_t kHeadBytes = 64 * 1024;

// Opens its file anew on each read, so a long list holds no file handles; a file that goes missing
// after creation shows up as a failed read.
class ImportedFileArray : public ImportedImageArray
{
public:
    ImportedFileArray(std::vector<std::string> paths, int width, int height)
        : ImportedImageArray(width, height)
        , m_paths(std::move(paths))
    {
    }

protected:
    size_t SourceCount() override { return m_paths.size(); }

    bool ReadBytes(size_t index, uint64_t limit, bool whole, std::vector<char>& bytes) override
    {
        if (index >= m_paths.size())
            return false;
        QFile file(QString::fromStdString(m_paths[index]));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const qint64 size = file.size();
        // With whole set, an oversized file is refused here, before the buffer grows. Without it
        // the size is only capped: a 5 MiB file read for its head gives 65536 bytes.
        if (size <= 0 || (whole && static_cast<uint64_t>(size) > limit))
            return false;
        const qint64 wanted = static_cast<qint64>(std::min<uint64_t>(static_cast<uint64_t>(size), limit));
        try {
            bytes.resize(static_cast<size_t>(wanted));
        } catch (const std::bad_alloc&) {
            return false;
        }
        const qint64 read = file.read(bytes.data(), wanted);
        // A short read will do for a head but not for a whole image, whose missing tail would
        // otherwise reach the decoder.
        if (read <= 0 || (whole && read != wanted))
            return false;
        bytes.resize(static_cast<size_t>(read));
        return true;
    }

private:
    std::vector<std::string> m_paths;
};

// Shares ownership of one open archive for as long as the array lives. Image i is the entry at
// position m_entries[i], so order and duplicates follow that list.
class ImportedZipArray : public ImportedImageArray
{
public:
    ImportedZipArray(std::shared_ptr<vzip::IZipArchive> archive, std::vector<size_t> entries, int width, int height)
        : ImportedImageArray(width, height)
        , m_archive(std::move(archive))
        , m_entries(std::move(entries))
    {
    }

protected:
    size_t SourceCount() override { return m_entries.size(); }

    bool ReadBytes(size_t index, uint64_t limit, bool whole, std::vector<char>& bytes) override
    {
        if (index >= m_entries.size())
            return false;
        // Looked up by name: of two entries with one name, the archive decides.
        const std::string name = m_archive->EntryName(static_cast<int64_t>(m_entries[index]));
        if (name.empty())
            return false;
        const auto entry = m_archive->OpenEntry(name, std::string());
        if (!entry)
            return false;
        const int64_t size = entry->Size();
        if (size <= 0 || (whole && static_cast<uint64_t>(size) > limit))
            return false;
        const int64_t wanted = static_cast<int64_t>(std::min<uint64_t>(static_cast<uint64_t>(size), limit));
        try {
            bytes.resize(static_cast<size_t>(wanted));
        } catch (const std::bad_alloc&) {
            return false;
        }
        // Reading a whole entry to its end checks its CRC.
        return vimage::ReadExactly(*entry, bytes.data(), wanted);
    }

private:
    std::shared_ptr<vzip::IZipArchive> m_archive;
    std::vector<size_t> m_entries;
};

std::shared_ptr<vzip::IZipArchive> OpenExistingArchive(const std::string& zipPath)
{
    // The ZIP layer creates a missing file; an import must not.
    if (zipPath.empty() || !QFileInfo(QString::fromStdString(zipPath)).isFile())
        return nullptr;
    auto archive = vzip::OpenArchive(zipPath);
    if (!archive || archive->EntryCount() <= 0)
        return nullptr;
    return archive;
}

} // namespace

uint64_t ImportedImageArray::ByteLimit(int width, int height)
{
    // Negative sides count as 0, since the cast to unsigned would otherwise make them huge. For
    // 1920 x 1080 the limit is 8 * 2073600 + 1048576 = 17637376 bytes.
    const uint64_t pixels = static_cast<uint64_t>(std::max(width, 0)) * static_cast<uint64_t>(std::max(height, 0));
    return 8 * pixels + 1024 * 1024;
}

ImportedImageArray::ImportedImageArray(int width, int height)
    : m_width(width)
    , m_height(height)
{
}

std::shared_ptr<vimage::IImage> ImportedImageArray::GetImage(size_t index)
{
    std::vector<char> bytes;
    if (!ReadBytes(index, ByteLimit(m_width, m_height), true, bytes))
        return nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    const auto format = vimage::ReadEncodedSize(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                                width, height);
    // Only a PNG is held to the expected size at this point. Other formats go on to the decoder,
    // and MaskImporter compares the decoded size later.
    if (format == vimage::EncodedFormat::Png
        && (width != static_cast<uint32_t>(m_width) || height != static_cast<uint32_t>(m_height)))
        return nullptr;
    try {
        return vimage::opencv::DecodeImage(vstreams::MakeVectorStream(&bytes), bytes.size());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool ImportedImageArray::DeclaresOtherSize(size_t index)
{
    std::vector<char> head;
    if (!ReadBytes(index, kHeadBytes, false, head))
        return false;
    uint32_t width = 0;
    uint32_t height = 0;
    const auto format = vimage::ReadEncodedSize(reinterpret_cast<const unsigned char*>(head.data()), head.size(),
                                                width, height);
    // An unknown format or a zero side declares nothing usable, so the answer is false and the
    // importer reports a broken image instead of a wrong size.
    if (format == vimage::EncodedFormat::Unknown || width == 0 || height == 0)
        return false;
    return width != static_cast<uint32_t>(m_width) || height != static_cast<uint32_t>(m_height);
}

std::shared_ptr<ImportedImageArray> CreateImportedFileArray(const std::vector<std::string>& paths, int width,
                                                            int height)
{
    if (paths.empty())
        return nullptr;
    return std::make_shared<ImportedFileArray>(paths, width, height);
}

std::shared_ptr<ImportedImageArray> CreateImportedZipArray(const std::string& zipPath, int width, int height)
{
    auto archive = OpenExistingArchive(zipPath);
    if (!archive)
        return nullptr;
    auto entries = vimage::ListZipImageEntries(archive, ".png");
    if (entries.empty())
        return nullptr;
    return std::make_shared<ImportedZipArray>(std::move(archive), std::move(entries), width, height);
}

std::shared_ptr<ImportedImageArray> CreateImportedZipArray(const std::string& zipPath,
                                                           const std::vector<size_t>& entryIndices, int width,
                                                           int height)
{
    if (entryIndices.empty())
        return nullptr;
    auto archive = OpenExistingArchive(zipPath);
    if (!archive)
        return nullptr;
    // Checking the largest position covers the whole list, and the empty test above is what allows
    // max_element to be dereferenced. With 3 entries, {0, 2} passes and {0, 3} fails as 3 >= 3. A
    // repeated position is accepted and yields the same entry twice.
    const auto largest = *std::max_element(entryIndices.begin(), entryIndices.end());
    if (largest >= static_cast<uint64_t>(archive->EntryCount()))
        return nullptr;
    return std::make_shared<ImportedZipArray>(std::move(archive), entryIndices, width, height);
}

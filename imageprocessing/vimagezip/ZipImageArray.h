#pragma once

#include "imageprocessing/vimage/IImageArray.h"
#include "Sources/Utils/vzip/IZipArchive.h"

#include <string>
#include <vector>

namespace vimage {

// Entries larger than this are never read into memory: far beyond any mask
// or photo, and a damaged or hostile archive cannot make us allocate more.
constexpr int64_t kMaxZipImageEntryBytes = 256ll * 1024 * 1024;

// The images stored as entries of a ZIP archive, decoded by content on each
// GetImage (nothing is cached). The archive stays open while the array lives.
// Entry names are only looked up in the archive, never used as paths.
class ZipImageArrayImp : public IImageArray
{
public:
    ZipImageArrayImp(std::shared_ptr<vzip::IZipArchive> archive, std::string password,
                     std::vector<uint64_t> entryIndices);
    size_t Count() override;
    std::shared_ptr<IImage> GetImage(size_t index) override;

private:
    std::shared_ptr<vzip::IZipArchive> m_archive;
    std::string m_password;
    const std::vector<uint64_t> m_entryIndices;
};

// The entries that count as images, by name in byte order: names that are
// empty, contain "__MACOSX" or "DS_Store", end with ".db", start with '.',
// end with '/' or '\', are not safe relative names, or (with a non-empty
// extension) do not end with it exactly, are skipped. Of two equal names
// the later entry wins.
std::vector<size_t> ListZipImageEntries(const std::shared_ptr<vzip::IZipArchive>& archive,
                                        const std::string& extension);

// Empty when the archive does not open, has no entries or no image entries.
std::shared_ptr<IImageArray> OpenZipImageArray(const std::string& zipPath, const std::string& extension,
                                               const std::string& password);
// Exactly the given entries in the given order, repeats allowed, no name
// filter. Empty when the archive does not open, has no entries, the list is
// empty or any index is not an entry.
std::shared_ptr<IImageArray> OpenZipImageArrayFromIndices(const std::string& zipPath,
                                                          const std::vector<size_t>& entryIndices,
                                                          const std::string& password);

} // namespace vimage

#pragma once

#include "imageprocessing/vimage/IImageArray.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Images the operator brings back from outside: a list of files or entries
// of a ZIP archive. Before anything is decoded, an image's bytes are
// bounded by what an image of the expected size can need, and a PNG whose
// header declares another size is refused; so a hostile file never makes
// the import allocate more than the frames it replaces.
class ImportedImageArray : public vimage::IImageArray
{
public:
    // 8 bytes per expected pixel plus 1 MiB.
    static uint64_t ByteLimit(int width, int height);

    size_t Count() override { return SourceCount(); }
    // Empty when the bytes cannot be read, exceed the limit, declare
    // another size or do not decode.
    std::shared_ptr<vimage::IImage> GetImage(size_t index) override;
    // Whether image i declares, in its header, a size other than the
    // expected one: the import then reports a wrong size, not a broken
    // image. Reads only the head of the file or entry.
    bool DeclaresOtherSize(size_t index);

protected:
    ImportedImageArray(int width, int height);
    virtual size_t SourceCount() = 0;
    // Up to `limit` bytes of image i; false when it cannot be read or,
    // with `whole`, holds more than `limit` bytes.
    virtual bool ReadBytes(size_t index, uint64_t limit, bool whole, std::vector<char>& bytes) = 0;

private:
    int m_width;
    int m_height;
};

// Empty for an empty list. Paths are UTF-8.
std::shared_ptr<ImportedImageArray> CreateImportedFileArray(const std::vector<std::string>& paths, int width,
                                                            int height);
// The archive's PNG entries as the image layer lists them for ".png".
// Empty when the path is not an existing file, the archive does not open
// or holds no such entry.
std::shared_ptr<ImportedImageArray> CreateImportedZipArray(const std::string& zipPath, int width, int height);
// Exactly these entry positions, in this order. Empty as above, for an
// empty list or a position that is not an entry.
std::shared_ptr<ImportedImageArray> CreateImportedZipArray(const std::string& zipPath,
                                                           const std::vector<size_t>& entryIndices, int width,
                                                           int height);

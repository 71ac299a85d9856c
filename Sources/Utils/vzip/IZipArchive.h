#pragma once

#include "Sources/Utils/vstreams/IStream.h"
#include "Sources/Utils/vstreams/IZipFileStream.h"

#include <functional>
#include <vector>

namespace vzip {

// How an added or replaced entry is stored.
struct EntryOptions
{
    bool compress = false; // Deflate when true, stored otherwise
    int32_t level = 0;     // Deflate level 0..9, looked at only when compressing
    std::string password;  // non-empty: WinZip AES-256 under this password
};

// A ZIP archive, always read through a read-only opening. Additions,
// replacements and removals are queued and written in one rewrite of the
// file by Commit. Entry names are data, never paths: use
// ExtractEntryToFolder (SafeExtract.h) to put an entry on disk.
class IZipArchive
{
public:
    virtual ~IZipArchive() = default;

    // Queues a new entry whose bytes are read from the stream at commit time.
    // Refused when the name (exact case) is already in the archive. Two
    // additions whose names differ only in case make one entry, spelled as
    // the first, with the second's data and options.
    virtual bool AddEntry(const std::string& name, std::shared_ptr<vstreams::IStream> stream,
                          const EntryOptions& options) = 0;
    // Queues new content for an existing entry, or its removal when the
    // stream is empty.
    virtual bool ReplaceEntry(const std::string& name, std::shared_ptr<vstreams::IStream> stream,
                              const EntryOptions& options) = 0;
    // Copies an entry's bytes into the output stream.
    virtual bool ExtractEntry(const std::string& name, const std::string& password,
                              std::shared_ptr<vstreams::IStream> output) = 0;
    // A read-only stream over the entry; it keeps the archive alive and
    // survives commits (a compressed or encrypted entry then restarts at 0).
    virtual std::shared_ptr<IZipFileStream> OpenEntry(const std::string& name, const std::string& password) = 0;
    // Writes the queued changes; progress gets the fraction done (0..1).
    // False when anything failed, including bytes that did not reach the disk.
    virtual bool Commit(const std::function<void(double)>& progress) = 0;
    virtual int64_t EntryCount() = 0;
    virtual std::string EntryName(int64_t index) = 0;
    virtual std::vector<std::string> EntryNames() = 0;
};

// Opens the ZIP file at the path; a missing file is created empty (and
// removed again if nothing is ever committed).
std::shared_ptr<IZipArchive> OpenArchive(const std::string& path);
// As OpenArchive; the file's first four bytes are read as the ZIP signature
// whatever they hold, and become `magic` (4 bytes, e.g. "ORBQ") when the
// archive is written.
std::shared_ptr<IZipArchive> OpenArchiveWithMagic(const std::string& path, const std::string& magic);
// A read-only archive over a stream; committing changes to it fails.
std::shared_ptr<IZipArchive> OpenArchiveStream(std::shared_ptr<vstreams::IStream> stream);

// Whether libzip here can write WinZip AES-256 entries. Entries with a
// password are refused when it cannot.
bool IsAes256Supported();

} // namespace vzip

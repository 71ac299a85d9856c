// ZIP archives with the leading "ORBQ" magic: opening, listing, reading and
// seeking every entry fails or succeeds, never crashes.
#include "Sources/Utils/vzip/IZipArchive.h"
#include "tests/fuzz/support/FuzzInput.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = velmorafuzz::WriteInputFile(data, size, "archive.orbq");
    auto archive = vzip::OpenArchiveWithMagic(path, "ORBQ");
    if (!archive)
        return 0;
    std::vector<char> buffer(4096);
    for (const std::string& name : archive->EntryNames()) {
        // Both passwords are tried on every name, so an entry is opened with a wrong or needless
        // password too; a null entry just moves on to the next.
        for (const char* password : {"", "password"}) {
            auto entry = archive->OpenEntry(name, password);
            if (!entry)
                continue;
            // The entry's own size as the archive reports it, hiding the parameter of the same
            // name. An entry of 10000 bytes is read again from 5000.
            const int64_t size = entry->Size();
            entry->Read(buffer.data(), static_cast<int64_t>(buffer.size()));
            entry->Seek(size / 2);
            entry->Read(buffer.data(), static_cast<int64_t>(buffer.size()));
            entry->Seek(0);
            // Reads from the start until 0 or a negative result, so both the end of the data and
            // an error stop the loop.
            while (entry->Read(buffer.data(), static_cast<int64_t>(buffer.size())) > 0) {
            }
        }
    }
    return 0;
}

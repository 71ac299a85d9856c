/*
 * Copies a stream from its start into a new scratch file in blocks of up to 1 MiB, then rewinds
 * the copy.
 */
#include "Sources/Utils/vstreams/TempFileCopy.h"

#include <vector>

namespace vstreams {

std::shared_ptr<IFileStream> CopyToTempFile(const ITempFolder& folder, const std::shared_ptr<IStream>& source,
                                            const std::string& extension)
{
    if (!source || (!source->IsOpen() && !source->Open()) || source->Seek(0) != 0)
        return {};
    auto copy = folder.CreateTempFile(extension, false);
    if (!copy)
        return {};
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const int64_t got = source->Read(buffer.data(), static_cast<int64_t>(buffer.size()));
        // A failed return from here on drops the copy's stream, and the scratch file goes with it,
        // so no partial copy is left behind.
        if (got < 0)
            return {};
        if (got == 0)
            break;
        if (copy->Write(buffer.data(), got) != got)
            return {};
    }
    if (copy->Seek(0) != 0)
        return {};
    return copy;
}

} // namespace vstreams

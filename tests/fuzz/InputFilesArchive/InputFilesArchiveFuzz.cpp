// Archives of arbitrary bytes brought back to the AR factory: the check
// lists their entries and answers with a code, never a crash.
#include "screens/arfactory/checks/IInputFilesChecker.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char path[] = "/tmp/velmora-fuzz-frames-XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0)
        return 0;
    const bool written = write(descriptor, data, size) == static_cast<ssize_t>(size);
    close(descriptor);
    if (written) {
        const InputFilesCheckResult result = CheckInputArchive(path, 3, "scan");
        if (result.code < InputFilesCheckResult::kComplete || result.code > InputFilesCheckResult::kMissingFile
            || result.files.size() != result.indices.size())
            std::abort();
    }
    std::remove(path);
    return 0;
}

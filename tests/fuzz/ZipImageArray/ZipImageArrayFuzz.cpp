// ZIP files of arbitrary bytes read as image arrays: listing, indices and
// every image give results or nothing, never a crash.
#include "imageprocessing/vimagezip/ZipImageArray.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void ReadAll(const std::shared_ptr<vimage::IImageArray>& array)
{
    for (size_t i = 0; array && i < array->Count() && i < 16; ++i)
        array->GetImage(i);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char path[] = "/tmp/velmora-fuzz-zip-XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0)
        return 0;
    const bool written = write(descriptor, data, size) == static_cast<ssize_t>(size);
    close(descriptor);
    if (written) {
        ReadAll(vimage::OpenZipImageArray(path, ".png", ""));
        ReadAll(vimage::OpenZipImageArray(path, "", "secret"));
        ReadAll(vimage::OpenZipImageArrayFromIndices(path, {0, 1, 0}, ""));
    }
    std::remove(path);
    return 0;
}

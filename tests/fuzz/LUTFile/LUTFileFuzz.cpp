// Colour-table files as they come from disk: the length field and the
// table bytes.
#include "imageprocessing/lut/LUTFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string& ScratchPath()
{
    static const std::string path = [] {
        char name[] = "/tmp/lut-fuzz-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
        return std::string(name);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = ScratchPath();
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    const std::vector<uint8_t> table = vexaprocess::ReadLUTFile(path);
    if (!table.empty() && table.size() != vexaprocess::kLUTBytes)
        std::abort();
    return 0;
}

// Colour-table files as they come from disk: the length field and the
// table bytes.
#include "imageprocessing/lut/LUTFile.h"
#include "tests/fuzz/support/FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = velmorafuzz::WriteInputFile(data, size, "lut");
    const std::vector<uint8_t> table = vexaprocess::ReadLUTFile(path);
    if (!table.empty() && table.size() != vexaprocess::kLUTBytes)
        std::abort();
    return 0;
}

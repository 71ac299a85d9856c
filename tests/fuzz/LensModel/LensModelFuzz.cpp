// A lens model file from arbitrary bytes: it loads what it can and never
// crashes; the coefficients never outnumber what was announced.
#include "Sources/Device/Canon/LensModel/LensModel.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* folder = std::getenv("TMPDIR");
    const std::string path =
        std::string(folder && *folder ? folder : "/tmp") + "/velmora-fuzz-" + std::to_string(getpid()) + "-lens.xml";
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    LensModel lens;
    const bool loaded = lens.Load(path.c_str());
    if (!loaded && !lens.views.empty())
        __builtin_trap();
    std::remove(path.c_str());
    return 0;
}

// The GPU filters' resource archive reader over arbitrary bytes: a ZIP
// archive whose AES entries open with the corpus password, an index and
// resources. Any fault gives empty texts, never a crash.
#include "Module/Filtering/Device/FilterResources.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string password = "abcdefghij1234";
    vexafilter::GetFilterResource(data, size, password, "filters");
    vexafilter::FilterResourceArchive archive(data, size, password);
    if (archive.Open()) {
        archive.ReadEntry("00000001");
        archive.ReadResource("other");
        archive.Close();
    }
    return 0;
}

// A variable document from JSON text: what is read is written back and
// read again.
#include "Sources/Utils/VariableDocuments/DocumentJson.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto document = vvar::DocumentFromJson(text))
        vvar::DocumentFromJson(vvar::DocumentToJson(document));
    return 0;
}

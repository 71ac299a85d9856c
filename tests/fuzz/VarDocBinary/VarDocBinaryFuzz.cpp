// A variable document's binary form poured into a document with a few
// variables of each kind: fails or succeeds, never crashes.
#include "Sources/Utils/VariableDocuments/IDocument.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto document = vvar::CreateDocument();
    const auto root = document->Root();
    document->AddBool(root, "flag", true);
    document->AddDouble(root, "number", 1.5);
    document->AddString(root, "text", "abc");
    const auto list = document->AddArray(root, "list");
    document->AppendDouble(list, 2.0);
    const auto inner = document->AddObject(root, "inner");
    document->AddString(inner, "name", "x");

    std::vector<char> bytes(data, data + size);
    auto stream = vstreams::MakeVectorStream(&bytes);
    if (stream && stream->Open() && document->Load(stream)) {
        std::vector<char> saved;
        auto out = vstreams::MakeVectorStream(&saved);
        if (out && out->Open())
            document->Save(out);
    }
    return 0;
}

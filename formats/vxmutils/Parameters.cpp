#include "formats/vxmutils/Parameters.h"

#include "formats/vxmutils/FormatHelpers.h"
#include "formats/vxmutils/JsonBounded.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"

#include <nlohmann/json.hpp>

// Outside any namespace, as the resource's registration function is: the
// resource sits in a static library, whose resource object the linker drops
// unless something refers to it.
static void RegisterFormatResources()
{
    Q_INIT_RESOURCE(vxmutils);
}

namespace vexaformat {

std::string LoadBaseParameters()
{
    static const bool registered = [] {
        RegisterFormatResources();
        return true;
    }();
    (void)registered;

    auto stream = vstreams::OpenFileStream(kBaseParametersResource, vstreams::OpenMode::Read);
    const auto bytes = ReadWholeStream(stream);
    if (bytes.empty())
        return {};
    const auto value = ParseJsonText(std::string(bytes.begin(), bytes.end()));
    if (value.is_discarded())
        return {};
    return DumpCompact(value);
}

std::vector<uint8_t> MergeParameters(const std::string& base, const std::string& override)
{
    if (base.empty())
        return {};
    auto document = ParseJsonText(base);
    if (document.is_discarded())
        return {};
    if (!override.empty()) {
        const auto patch = ParseJsonText(override);
        if (patch.is_discarded())
            return {};
        try {
            document.merge_patch(patch);
        } catch (const std::exception&) {
            return {};
        }
    }
    return EncodeCbor(document);
}

} // namespace vexaformat

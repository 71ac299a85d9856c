// Filter parameter texts (from presets and processing profiles) through the
// colour and sharpen readers and the table builder: any text either reads,
// is refused, or raises the JSON library's type error, which the filters
// catch; the tables never hold more than their planes.
#include "Module/Filtering/Filters/ColorTables.h"
#include "Module/Filtering/Filters/FilterParams.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        orbq::filters::ColorFilterParams params;
        if (orbq::filters::ReadColorFilterParams(text, params)) {
            const auto bytes = orbq::filters::BuildColorFilterData(params);
            const std::string kernel = orbq::filters::ColorKernelName(params);
            if (bytes.empty() != kernel.empty())
                std::abort();
            orbq::filters::ReadColorFilterParams(orbq::filters::ColorFilterParamsToText(params), params);
        }
    } catch (const nlohmann::json::type_error&) {
    }
    try {
        float sharpness = 0.0f;
        orbq::filters::ReadSharpness(text, sharpness);
    } catch (const nlohmann::json::type_error&) {
    }
    return 0;
}

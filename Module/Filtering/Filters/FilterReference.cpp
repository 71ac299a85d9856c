/*
 * Runs a named filter kernel's arithmetic on the CPU, pixel by pixel over a whole image. The
 * shared maths is included as source inside kernelmath, and ReferenceApply picks the pixel
 * function and the required parameter size from the kernel name.
 */
#include "Module/Filtering/Filters/FilterReference.h"

#include <algorithm>
#include <map>

namespace orbq::filters {

namespace kernelmath {
using std::max;
using std::min;
// Declared ahead of the include, like min and max, so that unqualified calls in the included text
// can find it.
static inline int clamp(int v, int low, int high)
{
    return std::clamp(v, low, high);
}
#include "Kernels/OPENCL/filters/filters_math.h"
} // namespace kernelmath

bool ReferenceApply(const std::string& kernelName, const FilterImageDesc& desc, const std::uint8_t* input,
                    const std::vector<std::uint8_t>& parameters, std::uint8_t* output)
{
    using namespace kernelmath;
    struct Kind
    {
        int kind;
        size_t parameterBytes;
    };
    // A table takes 768 bytes, and the SV kinds add 8 for two 32-bit integers. The kind -1 marks
    // sharpening.
    static const std::map<std::string, Kind> kinds = {{"ApplyLut", {FILTER_LUT, 768}},
                                                      {"ApplyLutLut", {FILTER_LUT_LUT, 1536}},
                                                      {"ApplyLutSV", {FILTER_LUT_SV, 776}},
                                                      {"ApplyLutSVLut", {FILTER_LUT_SV_LUT, 1544}},
                                                      {"ApplySharpness", {-1, 4}}};
    const auto found = kinds.find(kernelName);
    // Surplus parameter bytes are accepted. The sizes of input and output are not passed in, so
    // the caller must provide ByteSize(desc) bytes for both.
    if (found == kinds.end() || !IsValid(desc) || !input || !output
        || parameters.size() < found->second.parameterBytes)
        return false;
    for (int y = 0; y < desc.height; ++y)
        for (int x = 0; x < desc.width; ++x) {
            if (found->second.kind < 0)
                FilterSharpenPixel(input, parameters.data(), output, x, y, desc.width, desc.height, desc.stride,
                                   desc.channels);
            else
                FilterColourPixel(input, parameters.data(), output, FilterPixelOffset(x, y, desc.stride, desc.channels),
                                  desc.channels, found->second.kind);
        }
    return true;
}

} // namespace orbq::filters

// A combined camera frame as the cylinder set-up receives it: sizes and byte
// counts from the input, blocks of whatever length the input has left. The
// copy must refuse counts that disagree with the sizes, and the depth
// searches must cope with any depth content.

#include "Sources/Device/ComplexFrame.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsGroups.h"
#include "turntable/cylinder/CylinderDetector.h"
#include "turntable/cylinder/CylinderSetup.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

std::int32_t Take(const std::uint8_t*& data, size_t& size)
{
    std::int16_t v = 0;
    if (size >= 2) {
        std::memcpy(&v, data, 2);
        data += 2;
        size -= 2;
    }
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    ComplexFrame frame;
    frame.colourWidth = Take(data, size);
    frame.colourHeight = Take(data, size);
    frame.colourBytes = Take(data, size) * 8;
    frame.depthWidth = Take(data, size);
    frame.depthHeight = Take(data, size);
    frame.depthBytes = Take(data, size) * 8;
    frame.inverseUVBytes = Take(data, size) * 8;
    // The blocks hold what the input has left. A device's counts describe
    // its blocks; what may disagree is the sizes, so counts past the blocks
    // are not fed (the colour count is made invalid instead).
    std::vector<std::uint8_t> colour(data, data + size);
    std::vector<std::uint16_t> depth(size / 2);
    if (!depth.empty())
        std::memcpy(depth.data(), data, depth.size() * 2);
    std::vector<float> map(size / 4, -1.0f);
    frame.colour = colour.data();
    frame.depth = depth.data();
    frame.inverseUVMap = map.data();
    if (colour.size() < size_t(frame.colourBytes > 0 ? frame.colourBytes : 0) ||
        depth.size() * 2 < size_t(frame.depthBytes > 0 ? frame.depthBytes : 0) ||
        map.size() * 4 < size_t(frame.inverseUVBytes > 0 ? frame.inverseUVBytes : 0))
        frame.colourBytes = -1;
    CylinderSetup setup;
    setup.CopyFrame(frame);
    for (const int method : {0, 2}) {
        Settings::AutomaticTable().TableType = method;
        if (depth.size() * 2 >= size_t(frame.depthBytes > 0 ? frame.depthBytes : 0))
            setup.Detector().DetectInDepthFrame(frame);
    }
    return 0;
}

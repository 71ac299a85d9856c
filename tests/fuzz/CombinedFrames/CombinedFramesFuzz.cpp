// A depth camera's combined frame as the face processor and the live
// fusion's frame hand-off receive it, its sizes not matching what the
// device announced: the first four bytes are the colour and depth sizes
// (1 to 16 each way), the rest the depth millimetres and then the
// colour-to-depth map (NaN, negative, huge and 1.0 entries included).
#include "Sources/Mesh/LiveFusion/OrbFaceProcessor.h"
#include "Sources/Mesh/LiveFusion/OrbLiveFusion.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "render/modes/FaceSelectVolumeMode.h"
#include "tests/Sources/Mesh/LiveFusion/ComplexFakeDevice.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const int cw = 1 + (data[0] & 15), ch = 1 + (data[1] & 15), dw = 1 + (data[2] & 15), dh = 1 + (data[3] & 15);
    data += 4;
    size -= 4;
    livetest::FrameBytes frame;
    frame.colourWidth = cw;
    frame.colourHeight = ch;
    frame.depthWidth = dw;
    frame.depthHeight = dh;
    frame.depth.assign(size_t(dw * dh), 0);
    const size_t depthBytes = std::min(size, frame.depth.size() * 2);
    std::memcpy(frame.depth.data(), data, depthBytes);
    frame.colourToDepth.assign(size_t(cw * ch * 2), -1.0f);
    const size_t mapBytes = std::min(size - depthBytes, frame.colourToDepth.size() * 4);
    std::memcpy(frame.colourToDepth.data(), data + depthBytes, mapBytes);
    frame.colour.assign(size_t(cw * ch * 3), 7);

    static Preset preset = [] {
        Preset p;
        p.ObjectName = QStringLiteral("Head");
        p.StartSelectionDist = 0.1f;
        p.EndSelectionDist = 60.0f;
        p.FaceDepthPointsCountThreshold = 0.33f;
        return p;
    }();
    auto device = std::make_shared<livetest::ComplexFakeDevice>("F1", 8, 6, 8, 6, std::array<float, 4>{5, 5, 4, 3});
    device->faceFound = device->faceCentred = true;
    device->faceRect = {-3, 1, 30, 4};
    FaceSelectVolumeMode mode{RenderModeParts()};
    OrbFaceProcessor processor(&preset, &mode);
    processor.SetForced(1);
    processor.SetVolumeBox(1, 1, 1, 0.2f);
    processor.AttachDevice(device.get());
    device->Deliver(frame.View());
    processor.DetachDevice();

    OrbLiveFusion fusion;
    fusion.SetPreset(std::make_shared<Preset>(preset));
    fusion.SetDevice(device);
    fusion.SetWorkerMode(true);
    fusion.PrepareFrames();
    fusion.OnComplexFrame(frame.View());
    fusion.OnComplexFrame(frame.View());
    return 0;
}

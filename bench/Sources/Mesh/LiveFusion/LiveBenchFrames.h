#pragma once

// The frames the live fusion benchmarks deliver: the simulated camera
// turning half a degree a tick around the fusion test scene at 0.7 m.
#include "tests/Sources/Mesh/FusionImp/Tracker/FusionScene.h"
#include "tests/Sources/Mesh/LiveFusion/ComplexFakeDevice.h"

#include <vector>

namespace livebench {

// ticks frames of width's lens, depth at noiseMm, a grey colour image.
inline std::vector<livetest::FrameBytes> OrbitFrames(int width, double noiseMm, int ticks)
{
    const simscene::Intrinsics lens = fusionscene::Lens(width);
    const simscene::Scene scene = fusionscene::Scene();
    std::vector<livetest::FrameBytes> frames;
    for (int i = 0; i < ticks; ++i) {
        livetest::FrameBytes frame;
        frame.colourWidth = frame.depthWidth = lens.width;
        frame.colourHeight = frame.depthHeight = lens.height;
        frame.depth = fusionscene::Depth(scene, fusionscene::LookingAtCentre(i * 0.5, 0.7), width, noiseMm, i);
        frame.colour.assign(size_t(lens.width * lens.height * 3), 128);
        frames.push_back(std::move(frame));
    }
    return frames;
}

} // namespace livebench

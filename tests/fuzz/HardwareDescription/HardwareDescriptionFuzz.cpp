// A simulated-camera description from arbitrary bytes: parsed or refused
// with a reason, never a crash; what parses renders one small frame.
#include "Sources/Device/RealSense/Scene/SceneRenderer.h"
#include "Sources/Device/RealSense/Simulated/HardwareDescription.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<int>(size));
    simrs::HardwareDescription description;
    QString error;
    if (!simrs::ParseHardwareDescription(input, description, error)) {
        if (error.isEmpty())
            __builtin_trap(); // a refusal always says why
        return 0;
    }
    for (const simrs::CameraDesc& camera : description.cameras) {
        simscene::View view;
        view.scene = &description.scene;
        view.frame = 3;
        view.time = simscene::FrameTime(3);
        view.pose = description.path.PoseOfFrame(3);
        view.lens = camera.depthLens.At(16, 12);
        simscene::RenderOptions options;
        options.threads = 1;
        options.noiseSigmaMm = description.noiseSigmaMm;
        simscene::RenderDepth(view, options);
    }
    return 0;
}

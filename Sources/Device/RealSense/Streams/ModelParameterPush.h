#pragma once

#include "Sources/Device/RealSense/Simulated/PXCCapture.h"

namespace inteldeviceparameter {
class ParameterRegistry;
}

// How the per-model camera parameters are pushed: the ordinary rule, or the
// head-scan rule (R200: automatic stereo exposure off, head-scan exposure).
enum class ParameterPushRule { Ordinary, HeadScan };

// Reloads the model's block, optionally takes the user's kept values, and
// pushes the parameters by `rule`. False when the device is null or not an
// F200, R200 or SR300; a refused parameter does not stop the push.
bool PushModelParameters(inteldeviceparameter::ParameterRegistry& registry, PXCCapture::Device* device,
                         bool userValues, ParameterPushRule rule);
// Reload, user values, ordinary rule.
bool ApplyStoredModelSettings(inteldeviceparameter::ParameterRegistry& registry, PXCCapture::Device* device);

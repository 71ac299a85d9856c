#pragma once

#include "Sources/Device/RealSense/Simulated/PXCCapture.h"

class SharedIntelModel;

// Sends the R200 block's "AdvancedR200" thresholds to the default DS camera,
// whatever model the calling camera is; `device` is only tested for
// presence. False without a device or when the DS camera cannot be opened,
// probed or found ready; true otherwise, also when the push is switched off
// ("UseAdvancedR200Params" false) or the camera refuses the values (the
// refusal and each threshold that differs are logged).
bool PushDepthControl(PXCCapture::Device* device);
// The same with the thresholds of another record.
bool PushDepthControl(PXCCapture::Device* device, const SharedIntelModel& model);

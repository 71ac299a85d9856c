#pragma once

namespace liveview {

// The one-time set-up a depth-camera mode needs when it first opens: the
// RealSense checks, joining the Intel cameras, and depth fusion's OpenCL
// (retried on the CPU adapter), with the splash shown. The first call's
// start-up status is kept and answered by every later call. GUI thread.
int SetUpIntelDevicesOnce();

} // namespace liveview

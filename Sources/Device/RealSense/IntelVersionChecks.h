#pragma once

#include <cstdint>

// The start-up checks of the RealSense SDK runtime and of the camera driver
// modules, run before the first depth-camera mode opens.

// True when an SDK session can be created and its version is 10.0 or later
// (major above 9, minor not negative).
bool CheckRealSenseSdkVersion();
// The version test alone, for a (major, minor) the session reported.
bool IsSdkVersionSupported(int major, int minor);

// True when every connected camera's driver module is recent enough: F200
// 1.4 or later (version word at least 0x40000 and major at least 1), SR300
// major 3 or later, R200 major 2 or later. False without a session.
bool CheckDcmVersions();
// The driver test alone for one camera model and module version word (major
// in the low 16 bits, minor in the high 16 bits).
bool IsDcmVersionSupported(int model, int32_t versionWord);

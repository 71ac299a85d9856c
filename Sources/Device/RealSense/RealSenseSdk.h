#pragma once

// The RealSense SDK session of the depth cameras as the depth-camera modes
// check it before their first use. Without a session both checks answer
// false; the simulated cameras' session reports version 11.0.
struct RealSenseSdkVersion
{
    int major = -1;
    int minor = -1;
};

// The version of the running SDK session; major -1 without a session.
RealSenseSdkVersion RealSenseSessionVersion();

// A session exists and its major version is above 9 (minor not negative).
bool IsRealSenseSdkVersionSupported();
bool IsSdkVersionSupported(const RealSenseSdkVersion& version);
// The session's depth camera manager modules are of a supported version;
// false without a session.
bool IsDcmVersionSupported();

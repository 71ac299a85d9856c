#pragma once

// The RealSense SDK session of the depth cameras as the depth-camera modes
// check it before their first use. The SDK session library is found at run
// time; where it is missing there is no session and both checks answer false.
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

#include "Sources/Device/RealSense/RealSenseSdk.h"

RealSenseSdkVersion RealSenseSessionVersion()
{
    // No SDK session library exists for this platform.
    return RealSenseSdkVersion();
}

bool IsSdkVersionSupported(const RealSenseSdkVersion& version)
{
    return version.major > 9 && version.minor >= 0;
}

bool IsRealSenseSdkVersionSupported()
{
    return IsSdkVersionSupported(RealSenseSessionVersion());
}

bool IsDcmVersionSupported()
{
    // The depth camera manager is reached only through a session.
    return IsRealSenseSdkVersionSupported();
}

/*
 * Asks the SDK session for its version and tests it; a session is opened for each question and
 * released before the answer is returned.
 */
#include "Sources/Device/RealSense/RealSenseSdk.h"

#include "Sources/Device/RealSense/Simulated/PXCSession.h"

RealSenseSdkVersion RealSenseSessionVersion()
{
    PXCSession* session = PXCSession::CreateInstance();
    // The default version has major -1, which fails the test for a major above 9, so a missing
    // session needs no separate flag.
    if (!session)
        return RealSenseSdkVersion();
    const PXCSession::ImplVersion version = session->QueryVersion();
    session->Release();
    RealSenseSdkVersion out;
    out.major = version.major;
    out.minor = version.minor;
    return out;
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

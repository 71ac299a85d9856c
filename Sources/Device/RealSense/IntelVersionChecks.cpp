/*
 * Decides whether the SDK session and the driver modules of the connected cameras are recent
 * enough. The two Check functions each open a session, gather versions and release it; the two Is
 * functions hold the bare thresholds and touch no SDK object.
 */
#include "Sources/Device/RealSense/IntelVersionChecks.h"

#include "Sources/Device/RealSense/Simulated/PXCSession.h"

bool IsSdkVersionSupported(int major, int minor)
{
    return major > 9 && minor >= 0;
}

bool CheckRealSenseSdkVersion()
{
    PXCSession* session = PXCSession::CreateInstance();
    if (!session)
        return false;
    const PXCSession::ImplVersion version = session->QueryVersion();
    session->Release();
    return IsSdkVersionSupported(version.major, version.minor);
}

// With the minor in the high half, F200 1.4 is 0x40001 and passes, while 1.3 is 0x30001 and falls
// below 0x40000. For SR300 and R200 the sign test turns away a word whose top bit is set. Other
// models have no threshold and pass.
bool IsDcmVersionSupported(int model, int32_t versionWord)
{
    const int major = versionWord & 0xFFFF;
    switch (model) {
    case PXCCapture::DEVICE_MODEL_F200: return versionWord >= 0x40000 && major >= 1;
    case PXCCapture::DEVICE_MODEL_SR300: return versionWord >= 0 && major >= 3;
    case PXCCapture::DEVICE_MODEL_R200: return versionWord >= 0 && major >= 2;
    default: return true;
    }
}

bool CheckDcmVersions()
{
    PXCSession* session = PXCSession::CreateInstance();
    if (!session)
        return false;
    // Starts true and can only fall to false, so a session that lists no camera passes. One old
    // module settles the result, yet the loops run on.
    bool allSupported = true;
    PXCSession::ImplDesc templ;
    templ.group = PXCSession::IMPL_GROUP_SENSOR;
    templ.subgroup = PXCSession::IMPL_SUBGROUP_VIDEO_CAPTURE;
    PXCSession::ImplDesc desc;
    for (int impl = 0; session->QueryImpl(&templ, impl, &desc) == PXC_STATUS_NO_ERROR; ++impl) {
        PXCCapture* capture = nullptr;
        if (session->CreateImpl<PXCCapture>(desc.iuid, &capture) < PXC_STATUS_NO_ERROR || !capture)
            break;
        PXCCapture::DeviceInfo info;
        for (int d = 0; capture->QueryDeviceInfo(d, &info) == PXC_STATUS_NO_ERROR; ++d) {
            PXCSession::ImplDesc module;
            if (session->QueryModuleDesc(capture, &module) != PXC_STATUS_NO_ERROR)
                continue;
            // The version word packs the major in the low half, the minor in the high.
            const int32_t word = int32_t(uint32_t(uint16_t(module.version.major)) |
                                         (uint32_t(uint16_t(module.version.minor)) << 16));
            if (!IsDcmVersionSupported(info.model, word))
                allSupported = false;
        }
        capture->Release();
    }
    session->Release();
    return allSupported;
}

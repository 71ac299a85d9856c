#pragma once

#include "Sources/Device/RealSense/Simulated/PXCCapture.h"

#include <string>
#include <vector>

class PXCSession;

// The connection to one Intel depth camera through the RealSense SDK: the
// session, the camera chosen among those connected, its capture module and
// capture device, and the camera's name and serial.
class IntelCameraSession
{
public:
    // Mode bits.
    enum Mode : int { FaceTracking = 1, Segmentation3D = 2, BackgroundReplacement = 4 };

    // One camera of a supported model as the SDK lists it.
    struct Candidate
    {
        int implementation = -1; // implementation identifier of its capture module
        int deviceIndex = -1;    // index within that module
        int model = 0;
    };

    IntelCameraSession() = default;
    ~IntelCameraSession();
    IntelCameraSession(const IntelCameraSession&) = delete;
    IntelCameraSession& operator=(const IntelCameraSession&) = delete;

    // Opens the SDK session and picks a camera. False without an SDK runtime
    // or without a camera of a supported model.
    bool Init();

    // Lists the connected cameras of a supported model, chooses one (see the
    // source) and creates its device; answers how many were listed.
    int EnumerateDevices();
    // Recreates the capture device from the chosen identifiers when there is
    // none; true when one exists.
    bool EnsureDevice();

    // The SDK model code of the capture device, 0 without one.
    int GetModel() const;
    // "F200", "R200", "SR300", else (and without a device) "Unknown".
    const char* GetModelName() const;
    const std::string& Serial() const { return m_serial; }
    const std::string& Name() const { return m_name; }
    // Reads the device information again into the serial and name texts.
    void RefreshSerial();

    const Candidate& Chosen() const { return m_chosen; }
    PXCCapture::Device* CaptureDevice() const { return m_device; }

    // Which candidate the session takes: the last of the configured model,
    // else the last R200, else the last SR300, else the last F200; -1 for an
    // empty list.
    static int ChooseCandidate(const std::vector<Candidate>& candidates, const std::string& configuredModel);
    static bool IsSupportedModel(int model);

private:
    void CreateDevice(int implementation, int deviceIndex);
    void ReleaseDevice();

    PXCSession* m_session = nullptr;
    PXCCapture* m_capture = nullptr;
    PXCCapture::Device* m_device = nullptr;
    Candidate m_chosen;
    std::string m_serial;
    std::string m_name;
};

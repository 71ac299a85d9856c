/*
 * Helpers for tests that work against the simulated desk: a class that opens one camera by its
 * serial number, and a function that turns the values sent to a camera into text lines. Both use
 * whatever desk SimulatedHardware holds when they are called, so it has to be installed
 * beforehand.
 */
#pragma once

#include "Sources/Device/RealSense/Simulated/PXCSession.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace velmoratest {

// A camera of the simulated desk opened the way the program opens one:
// session, capture module of its implementation, device.
class OpenedCamera
{
public:
    explicit OpenedCamera(const QString& serial)
    {
        m_session = PXCSession::CreateInstance();
        PXCSession::ImplDesc templ;
        templ.group = PXCSession::IMPL_GROUP_SENSOR;
        templ.subgroup = PXCSession::IMPL_SUBGROUP_VIDEO_CAPTURE;
        PXCSession::ImplDesc desc;
        // Both loops test m_device first and so stop at the first camera with the serial. If none
        // matches, the device and capture stay null while the session remains open.
        for (int i = 0; !m_device && m_session->QueryImpl(&templ, i, &desc) == PXC_STATUS_NO_ERROR; ++i) {
            PXCCapture* capture = nullptr;
            if (m_session->CreateImpl<PXCCapture>(desc.iuid, &capture) != PXC_STATUS_NO_ERROR)
                continue;
            PXCCapture::DeviceInfo info;
            for (int d = 0; !m_device && capture->QueryDeviceInfo(d, &info) == PXC_STATUS_NO_ERROR; ++d)
                if (QString::fromUtf16(info.serial) == serial)
                    m_device = capture->CreateDevice(d);
            if (m_device)
                m_capture = capture;
            else
                capture->Release();
        }
    }
    ~OpenedCamera()
    {
        // Objects are released in the reverse order of creation: the device, then the module that
        // made it, then the session. The first two may be null when the serial was not found.
        if (m_device)
            m_device->Release();
        if (m_capture)
            m_capture->Release();
        m_session->Release();
    }
    OpenedCamera(const OpenedCamera&) = delete;
    OpenedCamera& operator=(const OpenedCamera&) = delete;

    PXCCapture::Device* Device() const { return m_device; }
    PXCSession* Session() const { return m_session; }
    PXCCapture* Capture() const { return m_capture; }

private:
    PXCSession* m_session = nullptr;
    PXCCapture* m_capture = nullptr;
    PXCCapture::Device* m_device = nullptr;
};

// "SetProperty 1 -6": the calls sent to one camera, readable in a failure.
inline std::vector<std::string> SentTo(const QString& serial)
{
    std::vector<std::string> out;
    for (const simrs::SentValue& v : simrs::SimulatedHardware::Instance().Sent()) {
        if (v.serial != serial)
            continue;
        std::string line = v.call.toStdString() + " " + std::to_string(v.id);
        // The 'g' format drops trailing zeros, so 0.0 is written as "0" and -6.0 as "-6".
        for (double d : v.values)
            line += " " + QString::number(d, 'g', 10).toStdString();
        out.push_back(line);
    }
    return out;
}

} // namespace velmoratest

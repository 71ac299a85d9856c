#include "Sources/Device/RealSense/Session/IntelCameraSession.h"

#include "Sources/Device/RealSense/Simulated/PXCSession.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

namespace {

// The SDK's device texts are UTF-16; each code unit keeps its low byte.
std::string Narrow(const char16_t* text, size_t capacity)
{
    std::string out;
    for (size_t i = 0; i < capacity && text[i]; ++i)
        out.push_back(char(text[i] & 0xFF));
    return out;
}

const char* ModelName(int model)
{
    switch (model) {
    case PXCCapture::DEVICE_MODEL_F200: return "F200";
    case PXCCapture::DEVICE_MODEL_R200: return "R200";
    case PXCCapture::DEVICE_MODEL_SR300: return "SR300";
    default: return "Unknown";
    }
}

int LastOfModel(const std::vector<IntelCameraSession::Candidate>& candidates, int model)
{
    for (int i = int(candidates.size()) - 1; i >= 0; --i)
        if (candidates[size_t(i)].model == model)
            return i;
    return -1;
}

} // namespace

IntelCameraSession::~IntelCameraSession()
{
    ReleaseDevice();
    if (m_session)
        m_session->Release();
}

bool IntelCameraSession::IsSupportedModel(int model)
{
    return model == PXCCapture::DEVICE_MODEL_F200 || model == PXCCapture::DEVICE_MODEL_R200 ||
           model == PXCCapture::DEVICE_MODEL_SR300;
}

int IntelCameraSession::ChooseCandidate(const std::vector<Candidate>& candidates, const std::string& configuredModel)
{
    int configured = 0;
    if (configuredModel == "F200")
        configured = PXCCapture::DEVICE_MODEL_F200;
    else if (configuredModel == "R200")
        configured = PXCCapture::DEVICE_MODEL_R200;
    else if (configuredModel == "SR300")
        configured = PXCCapture::DEVICE_MODEL_SR300;
    if (configured) {
        const int index = LastOfModel(candidates, configured);
        if (index >= 0)
            return index;
    }
    for (int model : {int(PXCCapture::DEVICE_MODEL_R200), int(PXCCapture::DEVICE_MODEL_SR300),
                      int(PXCCapture::DEVICE_MODEL_F200)}) {
        const int index = LastOfModel(candidates, model);
        if (index >= 0)
            return index;
    }
    return -1;
}

bool IntelCameraSession::Init()
{
    if (!m_session)
        m_session = PXCSession::CreateInstance();
    if (!m_session)
        return false;
    if (EnumerateDevices() == 0 || !m_device)
        return false;
    RefreshSerial();
    return true;
}

int IntelCameraSession::EnumerateDevices()
{
    m_chosen = Candidate();
    ReleaseDevice();
    if (!m_session)
        return 0;

    std::vector<Candidate> candidates;
    PXCSession::ImplDesc templ;
    templ.group = PXCSession::IMPL_GROUP_SENSOR;
    templ.subgroup = PXCSession::IMPL_SUBGROUP_VIDEO_CAPTURE;
    PXCSession::ImplDesc desc;
    for (int impl = 0; m_session->QueryImpl(&templ, impl, &desc) == PXC_STATUS_NO_ERROR; ++impl) {
        PXCCapture* capture = nullptr;
        if (m_session->CreateImpl<PXCCapture>(desc.iuid, &capture) < PXC_STATUS_NO_ERROR || !capture)
            continue;
        PXCCapture::DeviceInfo info;
        for (int d = 0; capture->QueryDeviceInfo(d, &info) == PXC_STATUS_NO_ERROR; ++d)
            if (IsSupportedModel(info.model))
                candidates.push_back(Candidate{desc.iuid, d, info.model});
        capture->Release();
    }

    const int choice = ChooseCandidate(candidates, Settings::CurrentIntelModel().CurrentModel.toStdString());
    if (choice < 0)
        return 0;
    m_chosen = candidates[size_t(choice)];
    CreateDevice(m_chosen.implementation, m_chosen.deviceIndex);
    return int(candidates.size());
}

void IntelCameraSession::ReleaseDevice()
{
    if (m_device)
        m_device->Release();
    m_device = nullptr;
    if (m_capture)
        m_capture->Release();
    m_capture = nullptr;
}

void IntelCameraSession::CreateDevice(int implementation, int deviceIndex)
{
    ReleaseDevice();
    if (!m_session)
        return;
    if (m_session->CreateImpl<PXCCapture>(implementation, &m_capture) < PXC_STATUS_NO_ERROR || !m_capture) {
        m_capture = nullptr;
        return;
    }
    m_device = m_capture->CreateDevice(deviceIndex);
    PXCCapture::DeviceInfo info;
    if (!m_device || m_device->QueryDeviceInfo(&info) != PXC_STATUS_NO_ERROR || !IsSupportedModel(info.model))
        ReleaseDevice();
}

bool IntelCameraSession::EnsureDevice()
{
    if (!m_device && m_chosen.implementation != -1)
        CreateDevice(m_chosen.implementation, m_chosen.deviceIndex);
    return m_device != nullptr;
}

int IntelCameraSession::GetModel() const
{
    PXCCapture::DeviceInfo info;
    if (!m_device || m_device->QueryDeviceInfo(&info) != PXC_STATUS_NO_ERROR)
        return 0;
    return info.model;
}

const char* IntelCameraSession::GetModelName() const
{
    return ModelName(GetModel());
}

void IntelCameraSession::RefreshSerial()
{
    PXCCapture::DeviceInfo info;
    if (!m_device || m_device->QueryDeviceInfo(&info) != PXC_STATUS_NO_ERROR)
        return;
    m_serial = Narrow(info.serial, 32);
    m_name = Narrow(info.name, 224);
}

/*
 * Drives a fusion spread over several networked depth devices, one device at a time.
 * CollectDevices has to run first: it fills m_devices and m_pairs in step, with the base device at
 * index 0 and its calibrated targets after it. m_current selects the device that the run, stop,
 * retrieve and send calls address, and NextDevice advances it. Commands go out by serial through
 * the shared connection. SendVolumeAndCalib passes on the tracker's state together with the
 * transform for the current device.
 */
#include "Sources/Mesh/Fusion/Remote/OrbRemoteFusion.h"

#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Device/RecFrameInfo.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "Sources/Utils/Network/Connection.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"

#include <QBuffer>

#include <cstring>

namespace {

bool IsNetworkDepth(const IRecDevice* device)
{
    const RecDeviceInfo* info = device != nullptr ? device->GetDeviceInfo() : nullptr;
    return info != nullptr && IsNetworkDeviceKind(info->Kind()) && IsDepthDeviceKind(info->Kind());
}

// Needs a device with device info; the entries of m_devices qualify because IsNetworkDepth checked
// them.
std::string SerialOf(const IRecDevice* device) { return device->GetDeviceInfo()->Identifier(); }

// Runs the command on the connection under the holder's lock; nothing
// without a connection.
template <typename Command>
void WithConnection(Command command)
{
    // The guard lives until the function returns, so the command runs entirely under the lock and
    // must not keep the connection reference.
    ConnectionLockGuard guard;
    if (Connection* connection = guard.Get())
        command(*connection);
}

void FrameFormat(const RecFrame* frame, int32_t& width, int32_t& height, int32_t& rowBytes, int32_t& frameBytes)
{
    // Without a frame the outputs are left untouched, so the header keeps its earlier values.
    if (frame == nullptr)
        return;
    const RecFrameInfo& info = frame->Info();
    int w = 0, h = 0;
    info.GetIntAttribute("RESOLUTION_X", &w);
    info.GetIntAttribute("RESOLUTION_Y", &h);
    width = w;
    height = h;
    rowBytes = GetFrameRowBytes(info);
    frameBytes = rowBytes * height;
}

} // namespace

IRecDevice* OrbRemoteFusion::GetDevice(int index) const
{
    return index >= 0 && index < GetDeviceCount() ? m_devices[static_cast<size_t>(index)] : nullptr;
}

bool OrbRemoteFusion::PrepareFrames()
{
    if (m_devices.empty())
        return false;
    // Only the base device is asked, so the header describes its frames and not those of the
    // targets.
    IRecDevice* device = m_devices.front();
    FusionHeader& h = Header();
    const RecFrame* colour = device->GetColorFrame();
    FrameFormat(colour, h.colorWidth, h.colorHeight, h.colorBytesPerRow, h.colorBytesPerFrame);
    FrameFormat(device->GetDepthFrame(), h.depthWidth, h.depthHeight, h.depthBytesPerRow, h.depthBytesPerFrame);
    if (colour != nullptr)
        h.colorPixelType = colour->Info().PixelType();
    return true;
}

bool OrbRemoteFusion::CreateVolume()
{
    {
        std::lock_guard<std::recursive_mutex> hold(FusionLock());
        // A new tracker replaces the old one and its volume; no box or cylinder is placed here.
        SetTracker(std::make_unique<FusionTracker>()); // binds the preset
    }
    if (!m_devices.empty()) {
        const std::string serial = SerialOf(m_devices.front());
        SelectCutData(GetCalibration() != nullptr && GetCalibration()->FindBySerial(serial) != nullptr ? serial
                                                                                                       : std::string());
    }
    return true;
}

void OrbRemoteFusion::Reset(bool clearVolume)
{
    OrbFusion::Reset(clearVolume);
    // Back to the base device; the collected devices and pairs are kept.
    m_current = 0;
    if (clearVolume)
        CreateVolume();
}

bool OrbRemoteFusion::CollectDevices()
{
    const MultiFusionCalibration* calibration = GetCalibration();
    if (calibration == nullptr)
        return false;
    RecDeviceManager& manager = RecDeviceManager::Instance();
    IRecDevice* base = nullptr;
    const CalibrationPair* basePair = nullptr;
    for (int i = 0; i < manager.GetDeviceCount(); ++i) {
        IRecDevice* device = manager.GetDevice(i);
        if (!IsNetworkDepth(device))
            continue;
        // The loop does not stop at a match, so if several devices are the base of a pair, the
        // last one wins.
        if (const CalibrationPair* pair = calibration->FindPairByBase(SerialOf(device))) {
            base = device;
            basePair = pair;
        }
    }
    if (base == nullptr)
        return false;
    // The old lists are dropped only once a base is found, so a failed search leaves them as they
    // were.
    m_devices.clear();
    m_pairs.clear();
    m_devices.push_back(base);
    // This entry keeps both lists at the same length and indexes; TransformForCurrent does not
    // read its transform.
    m_pairs.push_back(basePair);
    const std::string baseSerial = SerialOf(base);
    for (const CalibrationPair& pair : calibration->Pairs()) {
        if (pair.BaseDeviceSerial != baseSerial)
            continue;
        IRecDevice* target = manager.FindDeviceBySerial(pair.TargetDeviceSerial);
        if (IsNetworkDepth(target)) {
            m_devices.push_back(target);
            // The list holds pointers into the calibration's pairs, not copies, so those pairs
            // must stay in place while m_pairs is used. A target that is not found is skipped, and
            // the later ones move up.
            m_pairs.push_back(&pair);
        }
    }
    for (IRecDevice* device : m_devices)
        InitClient(SerialOf(device));
    return true;
}

bool OrbRemoteFusion::NextDevice()
{
    // With three devices the index goes from 0 to 2; the next call returns false and leaves it
    // there.
    if (m_current + 1 >= GetDeviceCount())
        return false;
    ++m_current;
    return true;
}

void OrbRemoteFusion::InitClient(const std::string& serial)
{
    WithConnection([&](Connection& c) { c.InitRemoteClientFusion(serial); });
}
void OrbRemoteFusion::RunClient(const std::string& serial)
{
    WithConnection([&](Connection& c) { c.RunRemoteClientFusion(serial); });
}
void OrbRemoteFusion::StopClient(const std::string& serial)
{
    WithConnection([&](Connection& c) { c.StopRemoteClientFusion(serial); });
}
void OrbRemoteFusion::RetrieveClient(const std::string& serial)
{
    WithConnection([&](Connection& c) { c.RetrieveVolumeAndShotData(serial); });
}

std::string OrbRemoteFusion::CurrentSerial() const
{
    const IRecDevice* device = GetDevice(m_current);
    // An empty string stands for no current device, and the run, stop and retrieve calls then do
    // nothing.
    return device != nullptr ? SerialOf(device) : std::string();
}

void OrbRemoteFusion::RunCurrent()
{
    const std::string serial = CurrentSerial();
    if (serial.empty())
        return;
    // Both commands are sent under one guard, so no other user of the lock can get between them,
    // as could happen with a separate RunClient call.
    WithConnection([&](Connection& c) {
        c.StartLiveView(serial);
        c.RunRemoteClientFusion(serial);
    });
}

void OrbRemoteFusion::StopCurrent()
{
    if (!CurrentSerial().empty())
        StopClient(CurrentSerial());
}

void OrbRemoteFusion::RetrieveCurrent()
{
    if (!CurrentSerial().empty())
        RetrieveClient(CurrentSerial());
}

std::array<float, 16> OrbRemoteFusion::TransformForCurrent() const
{
    using namespace volumeplacement;
    const Mat4 identity = Layout{}.initialPose;
    if (m_current <= 0 || m_current >= static_cast<int>(m_pairs.size()))
        return identity;
    const Mat4& now = m_pairs[static_cast<size_t>(m_current)]->Transform;
    // The first pair counts as the identity.
    const Mat4 before = m_current == 1 ? identity : m_pairs[static_cast<size_t>(m_current - 1)]->Transform;
    // Pair transforms are relative to the base, while the result is the step from the previous
    // device to the current one. If the pairs at 1 and 2 shift by 100 and 250 along one axis,
    // device 1 gets 100 and device 2 gets 150.
    return Multiply(RigidInverse(before), now);
}

QByteArray OrbRemoteFusion::BuildVolumeAndCalib()
{
    QByteArray bytes;
    std::lock_guard<std::recursive_mutex> hold(FusionLock());
    if (GetTracker() == nullptr)
        return bytes;
    QBuffer buffer(&bytes);
    // A failed write returns an empty array instead of the partial state, and SendVolumeAndCalib
    // takes empty as nothing to send.
    if (!buffer.open(QIODevice::WriteOnly) || !GetTracker()->WriteState(&buffer))
        return {};
    const std::array<float, 16> transform = TransformForCurrent();
    // The 16 floats follow the tracker state as 64 bytes, low byte first whatever the machine's
    // own order: 1.0f has the bits 0x3F800000 and is written as 00 00 80 3F.
    for (float value : transform) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        char le[4];
        for (int i = 0; i < 4; ++i)
            le[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
        buffer.write(le, 4);
    }
    return bytes;
}

void OrbRemoteFusion::SendVolumeAndCalib()
{
    if (GetTracker() == nullptr)
        return;
    const std::string serial = CurrentSerial();
    WithConnection([&](Connection& c) {
        // The fusion lock is taken inside this call while the connection lock is already held.
        // Code that needs both must take them in the same order, or the two threads can block each
        // other.
        const QByteArray bytes = BuildVolumeAndCalib();
        if (bytes.isEmpty())
            return;
        std::vector<std::uint8_t>& out = c.GetCustomBuffer(serial);
        // The buffer belongs to the connection, so it is filled and written under the same guard;
        // assign replaces what an earlier send left in it.
        out.assign(bytes.begin(), bytes.end());
        c.WriteCustomBuffer(kVolumeAndCalib, serial);
    });
}

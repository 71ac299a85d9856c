// Frames of a remote station's Intel camera and webcam device paths from
// arbitrary bytes: received buffers of any size are published only when
// they match their frame description, never read past, never crash.
//
// Input: byte 0 selects the streams switched on (bit 0 colour, 1 infrared,
// 2 point cloud) and frame-sync mode (bit 3); bytes 1-4 give the sizes of
// the colour, depth, infrared and point-cloud buffers (x 4); the rest is
// their content, reused from the start as needed, and the device path.
#include "Sources/Device/NetDevice/RecIntelNetDevice.h"
#include "Sources/Device/Webcam/WebCameraEntry.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "tests/Sources/Device/FakeConnection.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Station
{
    std::vector<std::uint8_t> buffers[4];
    std::shared_ptr<velmoratest::FakeConnection> connection = std::make_shared<velmoratest::FakeConnection>(true);
    std::unique_ptr<RecIntelNetDevice> device;

    Station()
    {
        {
            ConnectionLockGuard holder;
            MultiDeviceConnection::Instance().SetConnection(connection);
        }
        // Live view stopped keeps the worker quiet: every frame below is
        // the input's.
        connection->liveViewStopped = true;
        RecFrameInfo infos[4];
        infos[0].Init("remote", 4, 2, RecFrameInfo::Rgb24, RecFrameInfo::ColorStream);
        infos[1].Init("remote", 4, 2, RecFrameInfo::Depth16, RecFrameInfo::DepthStream);
        infos[2].Init("remote", 4, 2, RecFrameInfo::Infrared8, RecFrameInfo::InfraredStream);
        infos[3].Init("remote", 2, 2, RecFrameInfo::PointCloud, RecFrameInfo::PointCloudStream);
        device = std::make_unique<RecIntelNetDevice>("remote", &buffers[0], &buffers[1], &buffers[2], &buffers[3],
                                                     infos[0], infos[1], infos[2], infos[3]);
        device->Open(true, true, 0);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Station station;
    if (size < 5)
        return 0;
    const std::uint8_t flags = data[0];
    const std::uint8_t* content = data + 5;
    const std::size_t contentSize = size - 5;
    for (int i = 0; i < 4; ++i) {
        std::vector<std::uint8_t>& buffer = station.buffers[i];
        buffer.resize(std::size_t(data[1 + i]) * 4);
        for (std::size_t b = 0; b < buffer.size(); ++b)
            buffer[b] = contentSize ? content[b % contentSize] : 0;
    }
    RecIntelNetDevice& device = *station.device;
    (flags & 1) ? device.StartStream(2) : device.StopStream(2);
    (flags & 2) ? device.StartStream(1) : device.StopStream(1);
    (flags & 4) ? device.StartStream(5) : device.StopStream(5);
    station.connection->frameSyncMode = (flags & 8) != 0;
    if (flags & 8)
        device.RequestNextFrame();
    else
        station.connection->DeviceListeners().at(0)->OnFrameReceived("remote");
    for (int type : {1, 2, 3, 5}) {
        const RecFrame* frame = device.GetFrame(type);
        const std::size_t held = frame->Data().size();
        if (held != 0 && held != std::size_t(GetFrameRowBytes(frame->Info()) * GetResolutionY(frame->Info())))
            __builtin_trap();
    }

    const std::string path(reinterpret_cast<const char*>(content), contentSize);
    const std::string identifier = WebcamIdentifierFromDevicePath(path);
    if (identifier.size() > 253 || identifier.find('&') != std::string::npos || identifier.find('#') != std::string::npos)
        __builtin_trap();
    return 0;
}

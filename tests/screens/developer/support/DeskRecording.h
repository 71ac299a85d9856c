#pragma once

// A recording of the simulated depth camera for the depth-recording
// commands: a chessboard colour frame and a known depth frame.
#include "Sources/Device/RealSense/FileDevice/RecIntelFileDevice.h"
#include "Sources/Device/RealSense/StreamFile/VxvWriter.h"
#include "Sources/Device/RecDeviceManager.h"
#include "tests/support/TempDir.h"

#include <QString>

#include <opencv2/imgproc.hpp>

#include <memory>
#include <string>

namespace developertest {

constexpr int kR200 = 0x20000F;

// A white page with a 7 x 5 board of 40-pixel squares: 6 x 4 inner corners.
inline cv::Mat Chessboard(int width, int height)
{
    cv::Mat page(height, width, CV_8UC3, cv::Scalar::all(255));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 7; ++c)
            if ((r + c) % 2 == 0)
                cv::rectangle(page, cv::Rect(100 + c * 40, 100 + r * 40, 40, 40), cv::Scalar::all(0), cv::FILLED);
    return page;
}

// Two frames; the second has depth 1000 + x mm, and zero on its first row.
inline QString WriteRecording(velmoratest::TempDir& dir, int depthWidth, int depthHeight)
{
    vxv::Header header;
    header.model = kR200;
    header.serial = QStringLiteral("R1");
    header.colorWidth = 640;
    header.colorHeight = 480;
    header.depthWidth = depthWidth;
    header.depthHeight = depthHeight;
    header.depth = {300.0f, 310.0f, depthWidth / 2.0f, depthHeight / 2.0f};
    header.color = {600.0f, 600.0f, 320.0f, 240.0f};
    const QString path = QString::fromStdString(dir.File("take.vxv"));
    vxv::Writer writer;
    QString error;
    if (!writer.Open(path, header, error))
        return QString();
    cv::Mat bgra;
    cv::cvtColor(Chessboard(640, 480), bgra, cv::COLOR_BGR2BGRA);
    for (int f = 0; f < 2; ++f) {
        vxv::Frame frame;
        frame.stamp = f * 333333;
        frame.bgra = QByteArray(reinterpret_cast<const char*>(bgra.data), int(bgra.total() * 4));
        frame.depth.assign(size_t(depthWidth) * depthHeight, 0);
        for (int y = 1; y < depthHeight && f == 1; ++y)
            for (int x = 0; x < depthWidth; ++x)
                frame.depth[size_t(y) * depthWidth + x] = uint16_t(1000 + x);
        if (!writer.Append(frame, error))
            return QString();
    }
    return writer.Close() ? path : QString();
}

// The recording played back at frame 1 as the registry's depth device (a
// recorded stream stands for the live camera).
inline std::shared_ptr<RecIntelFileDevice> RegisterRecordingAsDepthDevice(const QString& recording)
{
    auto device = std::make_shared<RecIntelFileDevice>();
    const std::wstring wide = recording.toStdWString();
    device->OpenFile(wide.c_str(), 2, false);
    device->SeekToFrame(1);
    device->SeekToFrame(1);
    return RecDeviceManager::Instance().AddDevice(device) ? device : nullptr;
}

} // namespace developertest

#include "screens/developer/RecordingAccess.h"

#include "Sources/Device/RealSense/FileDevice/RecIntelFileDevice.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Device/RecFrameInfo.h"
#include "screens/developer/DeveloperCommandContext.h"
#include "screens/developer/DeveloperFolder.h"
#include "screens/developer/prompts/DeveloperPrompts.h"

#include <QFile>

#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <string>

std::unique_ptr<RecIntelFileDevice> OpenRecordingAtFrame(const DeveloperCommandContext& context)
{
    DeveloperPrompts& prompts = context.Prompts();
    const QString path = prompts.OpenFileName(context.Owner(), QString(), QString(), QStringLiteral("All files (*.*)"));
    if (path.isEmpty())
        return nullptr;
    auto device = std::make_unique<RecIntelFileDevice>();
    const std::wstring wide = path.toStdWString();
    device->OpenFile(wide.c_str(), 2, false);
    const int frame = prompts.GetInt(context.Owner(), QStringLiteral("Frame"), QStringLiteral("Frame"), 0);
    device->SeekToFrame(frame);
    device->SeekToFrame(frame);
    return device;
}

float DeviceIntrinsic(IRecDevice& device, int code)
{
    float value = 0.0f;
    device.GetIntrinsic(code, &value);
    return value;
}

cv::Mat FrameAsBgr(RecFrame& frame)
{
    const int w = GetResolutionX(frame.Info());
    const int h = GetResolutionY(frame.Info());
    const std::vector<std::uint8_t>& bytes = frame.Data();
    if (w <= 0 || h <= 0 || bytes.empty() || bytes.size() % (size_t(w) * size_t(h)) != 0)
        return cv::Mat();
    const int channels = int(bytes.size() / (size_t(w) * size_t(h)));
    if (channels != 3 && channels != 4)
        return cv::Mat();
    const cv::Mat wrapped(h, w, CV_8UC(channels), const_cast<std::uint8_t*>(bytes.data()));
    cv::Mat bgr;
    if (channels == 4)
        cv::cvtColor(wrapped, bgr, cv::COLOR_BGRA2BGR);
    else
        bgr = wrapped.clone();
    return bgr;
}

const std::uint16_t* DepthPixels(RecFrame& frame, int& width, int& height)
{
    width = GetResolutionX(frame.Info());
    height = GetResolutionY(frame.Info());
    const std::vector<std::uint8_t>& bytes = frame.Data();
    if (width <= 0 || height <= 0 || bytes.size() < size_t(width) * size_t(height) * 2)
        return nullptr;
    return reinterpret_cast<const std::uint16_t*>(bytes.data());
}

bool WriteObjPoints(const QString& name, const std::vector<ObjPoint>& points, const std::vector<PointColour>& colours)
{
    QString path;
    if (!vdeveloper::DeveloperFile(name, path))
        return false;
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "w");
    if (!file)
        return false;
    for (size_t i = 0; i < points.size(); ++i) {
        const ObjPoint& p = points[i];
        if (i < colours.size() && colours[i].inside)
            std::fprintf(file, "v %.8f %.8f %.8f %d %d %d\r\n", p[0], -p[1], -p[2], colours[i].red, colours[i].green,
                         colours[i].blue);
        else
            std::fprintf(file, "v %.8f %.8f %.8f\r\n", p[0], -p[1], -p[2]);
    }
    return std::fclose(file) == 0;
}

#include "recorder/RecFrameData.h"

#include "recorder/PointConversion.h"
#include "recorder/RecPointCloud.h"

#include "Sources/Device/DeviceConfig.h"
#include "Sources/Device/DevicesConfig.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Utils/BinaryStreams/BiStream.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/PngFiles/PngFile.h"

#include <QString>

#include <algorithm>

void RecFrameData::Clear()
{
    std::vector<std::uint8_t>().swap(bytes);
    info = RecFrameInfo();
}

void RecFrameData::CopyTo(RecFrameData& out) const
{
    if (&out == this)
        return;
    out.bytes.clear();
    out.info.Assign(info);
    out.bytes.insert(out.bytes.end(), bytes.begin(), bytes.end());
}

void RecFrameData::Assign(const void* data, int length, const RecFrameInfo& frameInfo)
{
    info.Assign(frameInfo);
    bytes.clear();
    if (data && length > 0) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes.assign(p, p + length);
    }
}

bool RecFrameData::AssignFromFrame(RecFrame* frame)
{
    if (!frame)
        return false;
    std::vector<std::uint8_t> copy;
    frame->CopyData(copy);
    if (copy.empty())
        return false;
    info.Assign(frame->Info());
    bytes.swap(copy);
    return true;
}

bool RecFrameData::Write(BiStream& stream) const
{
    if (!info.Write(stream))
        return false;
    if (!stream.WriteInt32(Length()))
        return false;
    return bytes.empty() || stream.WriteBytes(bytes.data(), Length());
}

bool RecFrameData::Read(BiStream& stream)
{
    if (!info.Read(stream))
        return false;
    std::int32_t length = 0;
    if (!stream.ReadInt32(length))
        return false;
    bytes.clear();
    if (length <= 0)
        return true;
    // A length the stream cannot hold is a broken record, not an allocation.
    const std::int64_t remaining = stream.RemainingBytes64();
    if (remaining >= 0 && remaining < length)
        return false;
    bytes.resize(static_cast<std::size_t>(length));
    if (!stream.ReadBytes(bytes.data(), length)) {
        bytes.clear();
        return false;
    }
    return true;
}

bool RecFrameData::SavePng(const char* path) const
{
    if (!HasData() || !path)
        return false;
    LogHub::Log(QString::asprintf("Save PNG: %s", path), false);
    const int width = GetResolutionX(info);
    const int height = GetResolutionY(info);
    const bool grey16 = info.PixelType() == RecFrameInfo::Depth16;
    const std::int64_t needed = static_cast<std::int64_t>(width) * height * (grey16 ? 2 : 3);
    if (width <= 0 || height <= 0 || needed > Length())
        return false;
    return PngFile::Save(path, width, height, grey16, bytes.data());
}

void RecFrameSet::CopyTo(RecFrameSet& out) const
{
    depth.CopyTo(out.depth);
    color.CopyTo(out.color);
    pointCloud.CopyTo(out.pointCloud);
}

std::int64_t RecFrameSet::TotalBytes() const
{
    return static_cast<std::int64_t>(depth.Length()) + color.Length() + pointCloud.Length();
}

bool RecFrameSet::Write(BiStream& stream) const
{
    return depth.Write(stream) && color.Write(stream) && pointCloud.Write(stream);
}

bool RecFrameSet::Read(BiStream& stream)
{
    return depth.Read(stream) && color.Read(stream) && pointCloud.Read(stream);
}

bool RecFrameSet::CopyWithPointCloud(RecFrameSet& out) const
{
    if (color.info.PixelType() != RecFrameInfo::Rgb24)
        return false;
    if (!HasPointCloud()) {
        const DeviceConfig* config = GetDeviceConfig(depth.info.Identifier().c_str());
        if (!config || !config->valid)
            return false;
    }
    RecFrameSet copy;
    CopyTo(copy);

    const int width = GetResolutionX(depth.info);
    const int height = GetResolutionY(depth.info);
    RecFrameInfo registered;
    registered.Init(depth.info.Identifier(), width, height, RecFrameInfo::Rgb24, RecFrameInfo::ColorStream);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * 3, 0);

    RecPointCloud cloud;
    DepthFrameToPointCloud(cloud, *this, 0.0f, 1.0f, true, true);
    for (int i = 0; i < cloud.GetPointCount(); ++i) {
        const RecPoint& p = cloud.GetPoint(i);
        if (p.column < 0 || p.column >= width || p.row < 0 || p.row >= height)
            continue;
        std::uint8_t* dst = &pixels[(static_cast<std::size_t>(p.row) * width + p.column) * 3];
        dst[0] = p.r;
        dst[1] = p.g;
        dst[2] = p.b;
    }
    copy.color.Assign(pixels.data(), static_cast<int>(pixels.size()), registered);
    copy.CopyTo(out);
    return true;
}

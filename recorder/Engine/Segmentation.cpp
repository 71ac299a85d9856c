/*
 * Blanks the depth samples that an Intel camera's segmentation image shows as background.
 * ApplySegmentationToDepth checks the buffer sizes, copies the frame's depth into 16-bit samples,
 * lets MaskDepthWithSegmentation zero them through the inverse UV map and writes the result back
 * into the same frame. When no colour pixel maps into the depth image, the frame keeps its bytes.
 */
#include "recorder/Engine/RecRecorder.h"

#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RealSense/IntelDevice/RecIntelDevice.h"
#include "Sources/Device/RecDeviceInfo.h"

#include <cstring>

void CopySegmentationData(std::vector<std::uint8_t>& buffer, IRecDevice* device)
{
    // Cleared first, so a device that is not an Intel one of kind 9 yields an empty buffer, which
    // ApplySegmentationToDepth rejects by its size.
    buffer.clear();
    auto* intel = dynamic_cast<RecIntelDevice*>(device);
    if (!intel || device->GetDeviceInfo()->Kind() != 9)
        return;
    intel->GetSegmentedColorFrame()->CopyData(buffer);
}

bool MaskDepthWithSegmentation(std::uint16_t* depth, int dw, int dh, const std::uint8_t* segmentation,
                               int bytesPerPixel, const float* inverseUvMap, int cw, int ch)
{
    if (!depth || !segmentation || !inverseUvMap || dw <= 0 || dh <= 0 || cw <= 0 || ch <= 0 || bytesPerPixel < 1)
        return false;
    std::vector<int> marked(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh), 0);
    bool mapped = false;
    for (int i = 0; i < cw * ch; ++i) {
        const float u = inverseUvMap[2 * i];
        const float v = inverseUvMap[2 * i + 1];
        // The negated form also skips NaN coordinates, which fail both comparisons.
        if (!(u >= 0.0f && v >= 0.0f))
            continue;
        // Rounds to the nearest sample. With dw 640, u 0.5 gives column 320, while u 0.9995 gives
        // 640, one past the end, and is skipped below.
        const int column = static_cast<int>(static_cast<float>(dw) * u + 0.5f);
        const int row = static_cast<int>(static_cast<float>(dh) * v + 0.5f);
        if (column >= dw || row >= dh)
            continue;
        const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(dw) + static_cast<std::size_t>(column);
        const std::uint8_t* pixel = segmentation + static_cast<std::size_t>(i) * static_cast<std::size_t>(bytesPerPixel);
        bool background = true;
        for (int b = 0; b < 3 && b < bytesPerPixel; ++b)
            background = background && pixel[b] == 0;
        // Several colour pixels can land on one sample; a single background pixel among them
        // clears it for good, as nothing restores the value.
        if (background)
            depth[at] = 0;
        marked[at] = 1;
        mapped = true;
    }
    // Samples that no colour pixel reached are cleared too. If nothing mapped, this empties the
    // whole buffer, and the false result keeps the caller from writing it back.
    for (std::size_t at = 0; at < marked.size(); ++at) {
        if (!marked[at])
            depth[at] = 0;
    }
    return mapped;
}

bool ApplySegmentationToDepth(IRecDevice* device, const float* inverseUvMap)
{
    auto* intel = dynamic_cast<RecIntelDevice*>(device);
    if (!intel || !inverseUvMap)
        return false;
    RecFrame* colour = device->GetColorFrame();
    RecFrame* depth = device->GetDepthFrame();
    const int cw = GetResolutionX(colour->Info());
    const int ch = GetResolutionY(colour->Info());
    const int dw = GetResolutionX(depth->Info());
    const int dh = GetResolutionY(depth->Info());
    std::vector<std::uint8_t> segmentation;
    CopySegmentationData(segmentation, device);
    const std::size_t pixels = static_cast<std::size_t>(cw) * static_cast<std::size_t>(ch);
    if (pixels == 0 || segmentation.size() < pixels * 3)
        return false;
    // Derived from the size: 640 by 480 pixels in 1228800 bytes give 4. The check above ensures at
    // least 3.
    const int bytesPerPixel = static_cast<int>(segmentation.size() / pixels);
    // Called from the depth frame's own listener: the frame is locked for
    // us, so its bytes are read directly.
    const std::vector<std::uint8_t>& depthBytes = depth->Data();
    if (depthBytes.size() < static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) * 2)
        return false;
    std::vector<std::uint16_t> samples(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh));
    std::memcpy(samples.data(), depthBytes.data(), samples.size() * 2);
    const bool mapped = MaskDepthWithSegmentation(samples.data(), dw, dh, segmentation.data(), bytesPerPixel,
                                                  inverseUvMap, cw, ch);
    if (mapped) {
        // Written back in place, before the frame is copied into the video.
        std::uint8_t* target = depth->PrepareInPlace(static_cast<int>(samples.size() * 2));
        if (target)
            std::memcpy(target, samples.data(), samples.size() * 2);
    }
    return mapped;
}

/*
 * Fetches segmented images from the camera's module, reduces them to black-and-white masks and
 * composes people over a stored background. Step does nothing until Enable has succeeded, while
 * Compose and SetBackground work without the module. The background and the visibility flag each
 * have a mutex; Compose takes both, the background's first, and any new code needing both must
 * keep that order.
 */
#include "Sources/Device/RealSense/Segmentation/IntelSegmentation.h"

#include "Sources/Device/RealSense/Simulated/PXCImage.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <cstring>

const char* SegHandler::AlertText(int label)
{
    switch (label) {
    case 0: return "You are now in the ideal operating range.\n";
    case 1: return "You are outside the ideal operating range, please move back.\n";
    case 2: return "You are outside the ideal operating range, please move closer.\n";
    default: return nullptr;
    }
}

void SegHandler::OnAlert(int label)
{
    if (const char* text = AlertText(label))
        LogHub::LogCString(text, false);
}

void IntelSegmentation::Enable(PXCSenseManager* senseManager)
{
    if (m_enabled || !senseManager)
        return;
    const pxcStatus status = senseManager->EnableModule(PXC3DSeg::CUID);
    // Only statuses below PXC_STATUS_NO_ERROR count as failures; a positive status goes on to the
    // module query.
    if (status < PXC_STATUS_NO_ERROR) {
        LogHub::Log(QStringLiteral("Error: Enable3DSeg failed (%1)").arg(status), false);
        return;
    }
    m_module = senseManager->Query3DSeg();
    if (m_module) {
        m_module->Subscribe(&m_handler);
        m_enabled = true;
    }
}

void IntelSegmentation::Step(const ImageCallback& callback)
{
    if (!m_enabled || !m_module)
        return;
    PXCImage* image = m_module->AcquireSegmentedImage();
    if (!image) {
        LogHub::LogCString("Error: The segmentation image was not returned", false);
        return;
    }
    MaskAndDetect(image);
    // The image is released as soon as the callback returns, so the callback must take what it
    // needs before then. A mask without a person is delivered too.
    if (callback)
        callback(image);
    image->Release();
}

bool IntelSegmentation::Compose(const int size[2], const uint8_t* colour, const uint8_t* mask, uint8_t* dst)
{
    // Held through the pixel loop, so SetBackground cannot replace the buffer while it is being
    // read.
    std::lock_guard<std::mutex> background(m_backgroundLock);
    if (!size || !colour || !mask || !dst || !m_hasBackground || size[0] < 0 || size[1] < 0)
        return false;
    const size_t pixels = size_t(size[0]) * size_t(size[1]);
    // A background of another size would be read past its end.
    if (m_background.size() < pixels * 4)
        return false;
    std::lock_guard<std::mutex> visible(m_visibleLock);
    // Reset only after the checks above: a refused composition leaves the previous answer in
    // place.
    m_personVisible = false;
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* m = mask + 3 * i;
        const bool person = m[0] || m[1] || m[2];
        const uint8_t* src = person ? colour + 4 * i : m_background.data() + 4 * i;
        uint8_t* out = dst + 3 * i;
        out[0] = src[2];
        out[1] = src[1];
        out[2] = src[0];
        m_personVisible = m_personVisible || person;
    }
    return true;
}

void IntelSegmentation::SetBackground(const void* bytes, size_t len)
{
    std::lock_guard<std::mutex> lock(m_backgroundLock);
    m_background.clear();
    // Null bytes remove the background. A non-null pointer with length 0 counts as a background,
    // but Compose then refuses any image that has pixels.
    m_hasBackground = bytes != nullptr;
    if (bytes)
        m_background.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + len);
}

bool IntelSegmentation::IsPersonVisible() const
{
    std::lock_guard<std::mutex> lock(m_visibleLock);
    return m_personVisible;
}

bool IntelSegmentation::MaskRows(uint8_t* pixels, int width, int height, int pitch)
{
    bool any = false;
    // The pitch is in bytes and may exceed width * 4; the padding at the end of each row is left
    // alone.
    if (!pixels || width <= 0 || height <= 0 || pitch < width * 4)
        return false;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels + size_t(y) * size_t(pitch);
        for (int x = 0; x < width; ++x) {
            uint8_t* p = row + 4 * x;
            const uint8_t value = p[3] == 255 ? 255 : 0;
            // Detection is looser than the mask: a pixel with alpha 128 turns black yet still
            // makes the result true.
            any = any || p[3] != 0;
            p[0] = p[1] = p[2] = value;
        }
    }
    return any;
}

bool IntelSegmentation::MaskAndDetect(PXCImage* image)
{
    if (!image)
        return false;
    PXCImage::ImageData data;
    if (image->AcquireAccess(PXCImage::ACCESS_READ_WRITE, &data) < PXC_STATUS_NO_ERROR)
        return false;
    const PXCImage::ImageInfo info = image->QueryInfo();
    const bool any = MaskRows(data.planes[0], info.width, info.height, data.pitches[0]);
    image->ReleaseAccess(&data);
    return any;
}

/*
 * Computes a centred face frame from the colour image size and puts it in an emptied overlay,
 * where its colour can be switched between red and green. SetDevice stores the size, Activate
 * turns it into the frame, and the colour setters reach that frame by index, so they count on an
 * earlier activation. A size taken after Activate shows up only at the next one.
 */
#include "render/modes/SelfiePrepareMode.h"

#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RecFrame.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "render/overlay/OverlayPainter.h"
#include "render/views/DeviceView.h"

#include <algorithm>

namespace {

const QColor kFrameRed(200, 0, 0, 255);
const QColor kFrameGreen(0, 220, 0, 255);

} // namespace

void SelfiePrepareMode::SetDevice(std::weak_ptr<IRecDevice> device)
{
    SensorViewMode::SetDevice(std::move(device));
    // The argument has been moved from, so the device is read back through the view; an expired
    // device leaves no view and gives 0 x 0.
    std::shared_ptr<IRecDevice> bound = GetDeviceView() ? GetDeviceView()->GetDevice().lock() : nullptr;
    RecFrame* colour = bound ? bound->GetColorFrame() : nullptr;
    m_frameWidth = colour ? GetResolutionX(colour->Info()) : 0;
    m_frameHeight = colour ? GetResolutionY(colour->Info()) : 0;
}

VexaRender::OverlayRect SelfiePrepareMode::FaceFrame(int width, int height, int faceWidth, int faceHeight)
{
    VexaRender::OverlayRect rect;
    if (width <= 0 || height <= 0)
        return rect;
    // For a 640 x 480 image and a 200 x 300 face, x is (320 - 100) / 640 = 0.34375, y 0.1875,
    // width 0.3125 and height 0.625.
    const int cx = width / 2;
    const int cy = height / 2;
    const float hw = float(std::min(faceWidth, width - 10)) * 0.5f;
    const float hh = float(std::min(faceHeight, height - 10)) * 0.5f;
    rect.x = (float(cx) - hw) / float(width);
    rect.y = (float(cy) - hh) / float(height);
    rect.width = ((float(cx) + hw) - (float(cx) - hw)) / float(width);
    rect.height = ((float(cy) + hh) - (float(cy) - hh)) / float(height);
    return rect;
}

void SelfiePrepareMode::Activate()
{
    RenderMode::Activate();
    if (!m_parts.overlay)
        return;
    // Clearing first gives the frame index 0, which both colour setters use.
    m_parts.overlay->Clear();
    VexaRender::OverlayRect frame = FaceFrame(m_frameWidth, m_frameHeight, Settings::Selfie().FaceFrameWidth,
                                              Settings::Selfie().FaceFrameHeight);
    frame.colour = kFrameRed;
    frame.penWidth = 3;
    frame.visible = true;
    m_parts.overlay->AddRect(frame);
}

void SelfiePrepareMode::SetFrameGreen()
{
    if (m_parts.overlay)
        m_parts.overlay->SetRectColor(0, kFrameGreen);
}

void SelfiePrepareMode::SetFrameRed()
{
    if (m_parts.overlay)
        m_parts.overlay->SetRectColor(0, kFrameRed);
}

/*
 * Draws a target frame and a tracked face box over a sensor's picture and passes selection masks
 * to its view. SetDevice reads the image size that the frame and the face box are scaled by, so it
 * belongs before Activate, which adds the two overlay rectangles and schedules TrackFace as a draw
 * task. Masks take another path: SetMask stores a copy under m_maskLock on the calling thread, and
 * ApplyMask later hands the newest copy to the view on the GUI thread.
 */
#include "render/modes/FaceSelectVolumeMode.h"

#include "Sources/Device/IRecDevice.h"
#include "Sources/Device/RealSense/IntelDevice/RecIntelDevice.h"
#include "Sources/Device/RecFrame.h"
#include "render/core/IRenderManager.h"
#include "render/modes/ModeHelpers.h"
#include "render/overlay/OverlayPainter.h"
#include "render/scheduler/IScheduler.h"
#include "render/views/DeviceView.h"

#include <QCoreApplication>
#include <QThread>

namespace {

const QColor kFrameRed(255, 0, 0, 255);
const QColor kFrameGreen(0, 255, 0, 255);
constexpr int kFrameRect = 0;
constexpr int kFaceRect = 1;
// The face tracking mode of an Intel sensor.
constexpr int kFaceTrackingMode = 1;

} // namespace

FaceSelectVolumeMode::FaceSelectVolumeMode(const RenderModeParts& parts)
    : SensorViewMode(parts)
    , m_taskData(std::make_shared<VexaRender::TaskUserData>())
{
    m_taskData->owner = this;
}

FaceSelectVolumeMode::~FaceSelectVolumeMode()
{
    // The task's callback captures this, so the task has to leave the scheduler before the object
    // is gone.
    if (m_trackTask)
        if (VexaRender::IScheduler* scheduler = SchedulerOf(m_parts.manager))
            scheduler->RemoveDrawTask(m_trackTask);
}

void FaceSelectVolumeMode::SetDevice(std::weak_ptr<IRecDevice> device)
{
    SensorViewMode::SetDevice(std::move(device));
    // The view is fetched after the base class has bound the device, so it belongs to the new
    // binding.
    DeviceView* view = GetDeviceView();
    std::shared_ptr<IRecDevice> bound = view ? view->GetDevice().lock() : nullptr;
    RecFrame* colour = bound ? bound->GetColorFrame() : nullptr;
    // Without a colour frame the earlier image size stays, 1 x 1 at first. Past this point view is
    // known to be non-null, because the frame was reached through it.
    if (!colour)
        return;
    m_imageWidth = GetResolutionX(colour->Info());
    m_imageHeight = GetResolutionY(colour->Info());
    view->SetMaskMode(true);
    if (m_imageWidth > 0 && m_imageHeight > 0) {
        // The sides are widened to size_t before multiplying, so the product is not computed in
        // int.
        const std::vector<std::uint8_t> empty(size_t(m_imageWidth) * size_t(m_imageHeight), 0);
        view->SetMask(empty.data(), m_imageWidth, m_imageHeight);
    }
    SetDepthView(true);
}

// Works in pixels and divides by the image size at the end. A size of zero or less returns a
// default rectangle, which also avoids the division by zero.
VexaRender::OverlayRect FaceSelectVolumeMode::FaceFrame(int width, int height)
{
    VexaRender::OverlayRect rect;
    if (width <= 0 || height <= 0)
        return rect;
    // Half the frame's width. For 640 x 480, e is 224 and g is 12, so the frame starts at (96, 12)
    // and measures 448 x 456 pixels, or 0.15, 0.025, 0.7 and 0.95 as fractions.
    const float e = 0.35f * float(width);
    const float g = 0.025f * float(height);
    const float cx = float(width / 2);
    rect.x = (cx - e) / float(width);
    rect.y = g / float(height);
    rect.width = ((cx + e) - (cx - e)) / float(width);
    rect.height = (float(height) - 2 * g) / float(height);
    return rect;
}

void FaceSelectVolumeMode::Activate()
{
    RenderMode::Activate();
    if (m_parts.overlay) {
        // Clearing first and then adding the frame before the face box gives them the indices
        // kFrameRect and kFaceRect, by which the later calls address them. Another AddRect in
        // between would shift the face box.
        m_parts.overlay->Clear();
        VexaRender::OverlayRect frame = FaceFrame(m_imageWidth, m_imageHeight);
        frame.colour = kFrameRed;
        frame.penWidth = 3;
        frame.visible = true;
        m_parts.overlay->AddRect(frame);
        VexaRender::OverlayRect face;
        face.x = face.y = face.width = face.height = -1;
        face.colour = kFrameGreen;
        face.penWidth = 1;
        face.visible = false;
        m_parts.overlay->AddRect(face);
    }
    VexaRender::IScheduler* scheduler = SchedulerOf(m_parts.manager);
    // A second Activate rebuilds the rectangles but does not add a second task.
    if (!m_trackTask && scheduler)
        m_trackTask = scheduler->AddDrawTask(
            [this](float, VexaRender::IRenderManager*, std::weak_ptr<VexaRender::TaskUserData> data) {
                if (data.lock())
                    TrackFace();
            },
            m_taskData);
}

void FaceSelectVolumeMode::Deactivate()
{
    if (!m_trackTask)
        return;
    if (VexaRender::IScheduler* scheduler = SchedulerOf(m_parts.manager))
        scheduler->RemoveDrawTask(m_trackTask);
    // Forgetting the handle lets the next Activate schedule the tracking again, and makes
    // IsTracking false.
    m_trackTask = nullptr;
}

void FaceSelectVolumeMode::SetFaceFrameGreen()
{
    if (m_parts.overlay)
        m_parts.overlay->SetRectColor(kFrameRect, kFrameGreen);
}

void FaceSelectVolumeMode::SetFaceFrameRed()
{
    if (m_parts.overlay)
        m_parts.overlay->SetRectColor(kFrameRect, kFrameRed);
}

void FaceSelectVolumeMode::TrackFace()
{
    DeviceView* view = GetDeviceView();
    std::shared_ptr<IRecDevice> device = view ? view->GetDevice().lock() : nullptr;
    if (!device || !m_parts.overlay)
        return;
    // Only Intel sensors track faces; any other device hides the box.
    auto* intel = dynamic_cast<RecIntelDevice*>(device.get());
    // The image size is tested here because the corners are divided by it below.
    if (intel && intel->IsFaceDetected() && intel->IsModeEnabled(kFaceTrackingMode) && m_imageWidth > 0
        && m_imageHeight > 0) {
        float topLeft[2] = {0, 0}, bottomRight[2] = {0, 0};
        intel->GetFaceRect(topLeft, bottomRight);
        // The sensor's corners are in pixels, the overlay wants fractions. In a 640 x 480 image
        // the corners (160, 120) and (320, 360) become x 0.25, y 0.25, width 0.25 and height 0.5.
        const float x0 = topLeft[0] / float(m_imageWidth);
        const float y0 = topLeft[1] / float(m_imageHeight);
        const float x1 = bottomRight[0] / float(m_imageWidth);
        const float y1 = bottomRight[1] / float(m_imageHeight);
        m_parts.overlay->SetRect(kFaceRect, x0, y0, x1 - x0, y1 - y0, 1.0f);
        m_parts.overlay->SetRectVisible(kFaceRect, true);
    } else {
        m_parts.overlay->SetRectVisible(kFaceRect, false);
    }
}

void FaceSelectVolumeMode::SetMask(const std::uint8_t* bytes, int width, int height)
{
    {
        std::lock_guard<std::mutex> hold(m_maskLock);
        // Null and empty masks count too, which lets GetMask tell "none has arrived" from "the
        // last one was empty".
        ++m_maskCount;
        if (!bytes || width <= 0 || height <= 0) {
            m_mask.clear();
            m_maskWidth = m_maskHeight = 0;
        } else {
            m_mask.assign(bytes, bytes + size_t(width) * size_t(height));
            m_maskWidth = width;
            m_maskHeight = height;
        }
    }
    // The lock is already released here: ApplyMask takes the same non-recursive mutex and would
    // deadlock otherwise. Without an application object the mask is just stored.
    if (!QCoreApplication::instance())
        return;
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        ApplyMask();
    else
        QMetaObject::invokeMethod(&m_guiContext, [this] { ApplyMask(); }, Qt::QueuedConnection);
}

void FaceSelectVolumeMode::ApplyMask()
{
    DeviceView* view = GetDeviceView();
    if (!view)
        return;
    // Copies under the lock and calls the view outside it, so the stream thread never waits for
    // the view. If several masks arrive before a queued call runs, that call finds the newest one.
    std::vector<std::uint8_t> mask;
    int width = 0, height = 0;
    {
        std::lock_guard<std::mutex> hold(m_maskLock);
        mask = m_mask;
        width = m_maskWidth;
        height = m_maskHeight;
    }
    // An empty mask is not forwarded; the view's own mask is left as it was.
    if (!mask.empty())
        view->SetMask(mask.data(), width, height);
}

bool FaceSelectVolumeMode::GetMask(std::vector<std::uint8_t>& bytes, int& width, int& height) const
{
    std::lock_guard<std::mutex> hold(m_maskLock);
    // After a null mask the result is true with no bytes and a size of 0 x 0.
    if (m_maskCount == 0)
        return false;
    bytes = m_mask;
    width = m_maskWidth;
    height = m_maskHeight;
    return true;
}

long long FaceSelectVolumeMode::MaskCount() const
{
    std::lock_guard<std::mutex> hold(m_maskLock);
    return m_maskCount;
}

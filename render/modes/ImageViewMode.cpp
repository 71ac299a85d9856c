/*
 * Paints a still image, or the current video frame, through a paint task that is registered
 * between Activate and Deactivate. At each paint FitRect computes the unrotated rectangle from the
 * target size, image size and rotation, and the painter is then turned about the target's centre.
 * A new image or rotation therefore shows at the next paint without further calls.
 */
#include "render/modes/ImageViewMode.h"

#include "render/core/IRenderManager.h"
#include "render/modes/ModeHelpers.h"
#include "render/scheduler/IScheduler.h"

#include <QPainter>

#include <algorithm>

ImageViewMode::ImageViewMode(const RenderModeParts& parts)
    : RenderMode(parts)
    , m_taskData(std::make_shared<VexaRender::TaskUserData>())
{
    m_taskData->owner = this;
}

ImageViewMode::~ImageViewMode()
{
    // The paint callback captures this, so it must not outlive the mode.
    if (m_paintTask)
        if (VexaRender::IScheduler* scheduler = SchedulerOf(m_parts.manager))
            scheduler->RemovePaintTask(m_paintTask);
}

void ImageViewMode::Activate()
{
    RenderMode::Activate();
    m_viewSet.ClearViews();
    VexaRender::IScheduler* scheduler = SchedulerOf(m_parts.manager);
    // An existing task is kept, so repeated activation does not paint twice.
    if (m_paintTask || !scheduler)
        return;
    m_paintTask = scheduler->AddPaintTask(
        [this](float, const QRect& target, VexaRender::IRenderManager*, QPainter* painter,
               std::weak_ptr<VexaRender::TaskUserData> data) {
            if (painter && data.lock())
                Paint(*painter, target.size());
        },
        m_taskData);
}

void ImageViewMode::Deactivate()
{
    RenderMode::Deactivate();
    if (m_paintTask)
        if (VexaRender::IScheduler* scheduler = SchedulerOf(m_parts.manager))
            scheduler->RemovePaintTask(m_paintTask);
    // Reset even when no scheduler is left, so that a later Activate can register again.
    m_paintTask = nullptr;
    m_viewSet.ClearViews();
}

void ImageViewMode::RotateClockwise()
{
    m_rotation += 90;
    // Keeps the angle in 0 to 270, which FitRect compares against: 270 + 90 wraps to 0.
    if (m_rotation >= 360)
        m_rotation -= 360;
}

void ImageViewMode::RotateCounterClockwise()
{
    m_rotation -= 90;
    if (m_rotation < 0)
        m_rotation += 360;
}

// Compares the aspect of the target (A) with that of the image as it appears after the turn (B),
// limits the tighter side and derives the other from it. Any empty size gives an empty rectangle.
QRect ImageViewMode::FitRect(const QSize& target, const QSize& image, int rotation)
{
    const int W = target.width(), H = target.height();
    const int IW = image.width(), IH = image.height();
    if (IW <= 0 || IH <= 0 || W <= 0 || H <= 0)
        return QRect();
    const int cx = W / 2, cy = H / 2;
    const float A = float(W) / float(H);
    int w = 0, h = 0;
    // An image of 1600 x 800 in a target of 800 x 600 has B = 2 and A = 1.33, so w is 800, h is
    // 400 and the rectangle starts at (0, 100). A 200 x 100 image keeps its size, because min
    // never enlarges.
    if (rotation == 0 || rotation == 180) {
        const float B = float(IW) / float(IH);
        if (A > B) {
            h = std::min(H, IH);
            w = int(float(h) * B);
        } else {
            w = std::min(W, IW);
            h = int(float(w) / B);
        }
    } else {
        // The unrotated sides: after the turn w lies vertically.
        const float B = float(IH) / float(IW);
        // The same 1600 x 800 image turned by 90 degrees has B = 0.5: w is min(600, 1600) = 600
        // and h is 300. On screen it is 300 wide and 600 high.
        if (A > B) {
            w = std::min(H, IW);
            h = int(float(w) * B);
        } else {
            h = std::min(W, IH);
            w = int(float(h) / B);
        }
    }
    return QRect(cx - w / 2, cy - h / 2, w, h);
}

void ImageViewMode::Paint(QPainter& painter, const QSize& target)
{
    m_fitted = FitRect(target, m_image.size(), m_rotation);
    if (m_fitted.isEmpty())
        return;
    const int cx = target.width() / 2, cy = target.height() / 2;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Filled before the painter is turned, so the white covers the target upright.
    painter.fillRect(painter.window(), Qt::white);
    // Moving the centre to the origin, turning and moving back rotates about the target's centre.
    painter.translate(cx, cy);
    painter.rotate(m_rotation);
    painter.translate(-cx, -cy);
    painter.drawImage(m_fitted, m_image);
    painter.restore();
}

void VideoViewMode::SetVideoRotation(int degrees)
{
    SetRotation(degrees == 90 || degrees == 180 || degrees == 270 ? degrees : 0);
}

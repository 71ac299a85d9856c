#pragma once

#include "render/modes/RenderMode.h"

#include <QImage>
#include <QRect>

#include <memory>

class QPainter;

namespace VexaRender {
struct TaskUserData;
}

// One still image painted over the whole render widget on white, fitted
// without ever being enlarged, turned in quarter turns (render mode 11).
// It paints only while current. GUI thread only.
class ImageViewMode : public RenderMode
{
public:
    explicit ImageViewMode(const RenderModeParts& parts);
    ~ImageViewMode() override;

    // The panel (which keeps no views), then the paint, once.
    void Activate() override;
    // Removes the paint and clears the panel.
    void Deactivate() override;

    // Shares the image's data.
    void SetImage(const QImage& image) { m_image = image; }
    const QImage& GetImage() const { return m_image; }
    void ResetRotation() { m_rotation = 0; }
    void RotateClockwise();
    void RotateCounterClockwise();
    // Degrees: 0, 90, 180 or 270.
    int GetRotation() const { return m_rotation; }
    bool IsPainting() const { return m_paintTask != nullptr; }

    // Paints the image into a target of that size; a null or empty image
    // paints nothing at all.
    void Paint(QPainter& painter, const QSize& target);
    // The unrotated image's rectangle of the last paint (centred on the
    // target; rotated about the target's centre).
    QRect GetFittedRect() const { return m_fitted; }

    // The fitted rectangle of an image in a target at a rotation.
    static QRect FitRect(const QSize& target, const QSize& image, int rotation);

protected:
    void SetRotation(int degrees) { m_rotation = degrees; }

private:
    const void* m_paintTask = nullptr;
    std::shared_ptr<VexaRender::TaskUserData> m_taskData;
    QImage m_image;
    int m_rotation = 0;
    QRect m_fitted;
};

// The frames of the video feeder, painted as the image view paints its
// image (render mode 13); the feeder sets the image and the rotation.
class VideoViewMode : public ImageViewMode
{
public:
    using ImageViewMode::ImageViewMode;

    // Degrees from the video's media information; anything but 90, 180 or
    // 270 shows the frames upright.
    void SetVideoRotation(int degrees);
};

#pragma once

#include "render/views/RenderView.h"

#include <QColor>
#include <QImage>
#include <QRect>

class QPainter;

// Paints a 2D image into its camera view: never enlarged, centred, kept at
// its aspect and shrunk by a margin, with a black outline of the view.
class ImageView : public RenderView
{
public:
    explicit ImageView(VexaRender::IRenderManager* manager);

    // A 1 x 1 aspect for the camera view and the paint task that draws the
    // image (attach first).
    void InstallPainter();
    void SetImage(const QImage& image) { m_image = image; }
    // The part of the image to draw; an empty rectangle draws all of it.
    void SetSourceRect(const QRect& rect) { m_sourceRect = rect; }
    void SetMargin(int margin) { m_margin = margin; }
    void SetDrawBorder(bool draw) { m_drawBorder = draw; }

    // Where the image went at the last paint, and the view's rectangle then.
    QRect GetTargetRect() const { return m_targetRect; }
    QRect GetViewportRect() const { return m_viewportRect; }
    // The image's colour under a point of the viewport (as painted last);
    // white outside the drawn image.
    QColor PixelColorAt(int x, int y) const;

    void Paint(const QRect& rect, QPainter* painter);

private:
    // The source rectangle when it has an area, else the whole image.
    QRect Source() const;

    QRect m_targetRect;
    QRect m_viewportRect;
    QRect m_sourceRect;
    QImage m_image;
    bool m_drawBorder = true;
    std::shared_ptr<VexaRender::TaskUserData> m_imageTaskData;
    int m_margin = 20;
};

#pragma once

#include <QColor>

class QPainter;
class QRect;

namespace VexaImgProc {

class ImgProcLib;

// What the preview paints over its views: the crop frame (shaded outside,
// white and dashed black outline and guides, eight handles), a quarter grid
// and a border. GUI thread.
class CropGridOverlay
{
public:
    explicit CropGridOverlay(ImgProcLib* engine);

    void SetGuides(int columns, int rows);
    int GuideColumns() const { return m_guideColumns; }
    int GuideRows() const { return m_guideRows; }
    void SetBorderColor(const QColor& colour) { m_borderColor = colour; }
    // Kept from the settings; the frame itself is always drawn with the
    // fixed one-pixel white and black lines.
    void SetCropLine(const QColor& colour, float width)
    {
        m_cropLineColor = colour;
        m_cropLineWidth = width;
    }
    QColor CropLineColor() const { return m_cropLineColor; }
    float CropLineWidth() const { return m_cropLineWidth; }

    // `view` is the view's rectangle in the painter's pixels. The crop
    // frame needs a transform with all four sizes.
    void Paint(const QRect& view, QPainter* painter, bool crop, bool grid) const;

private:
    void PaintCropFrame(const QRect& view, QPainter* painter) const;

    ImgProcLib* m_engine;
    QColor m_borderColor{Qt::black};
    QColor m_cropLineColor{Qt::white};
    float m_cropLineWidth = 1.0f;
    int m_guideColumns = 0;
    int m_guideRows = 0;
};

} // namespace VexaImgProc

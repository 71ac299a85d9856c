#pragma once

#include "imageprocessing/VexaImgProc/engine/BrushStroke.h"

#include <QColor>
#include <QImage>

#include <cstdint>
#include <mutex>
#include <string>

class QIODevice;
class QPainter;
class QRect;

namespace cv {
class Mat;
}

namespace VexaImgProc {

class ImgProcLib;

// The brush strokes painted over the photos of a series: keeps them with a
// saved copy, paints them into the mask image the preview overlays, renders
// them onto any image size and stores them as JSON and as a data stream.
//
// One mutex guards the strokes and the two images; the GUI thread paints,
// workers may render strokes into photos at the same time. Nothing that
// holds the mutex calls out of the painter.
class MaskPainter
{
public:
    // The engine gives the size of the edited photo; without one, AddPoint
    // in pixels takes the coordinates as they are.
    explicit MaskPainter(ImgProcLib* engine = nullptr);
    MaskPainter(const MaskPainter&) = delete;
    MaskPainter& operator=(const MaskPainter&) = delete;

    // A fully transparent width x height mask, and the snapshot a copy of it.
    void InitMask(int width, int height);
    // Removes the current strokes (the saved ones stay) and blanks the mask.
    void Clear();
    void SaveState();
    // Back to the saved strokes, redrawn.
    void Restore();
    void TakeSnapshot();
    // Replaces the current strokes; nothing is redrawn.
    void SetStrokes(BrushStrokes strokes);
    BrushStrokes GetStrokes() const;

    // Starts a stroke, or restyles the last one while it has no point yet.
    void BeginStroke(const QColor& color, float radius);
    // A point in pixels of the edited photo.
    void AddPoint(int x, int y);
    // A point already as fractions of the photo's width and height.
    void AddPoint(float x, float y);

    // Repaints the whole mask from the current strokes.
    void Redraw();
    // Paints the strokes over `rect`, which is first cleared to transparent.
    void DrawTo(QPainter& painter, const QRect& rect) const;
    // Replaces the content of an 8-bit four-channel image by the strokes in
    // premultiplied B, G, R, A. Other images, an empty one or no strokes
    // leave it as it is.
    void RenderToImage(cv::Mat& image) const;
    // Copies every stroke pixel into a packed 8-bit B, G, R buffer, the
    // stroke colour replacing the pixel.
    void BurnInto(uint8_t* data, int width, int height) const;
    QImage GetMaskCopy() const;

    // The current strokes differ from the saved ones.
    bool HasChanges() const;
    bool HasStrokes() const;
    bool IsEmpty() const { return !HasStrokes(); }

    std::string ToJson() const;
    // Replaces the strokes by those of a JSON array, redraws and saves them.
    // False, nothing changed, for any other text or an element that does
    // not read whole.
    bool FromJson(const std::string& text);
    // Replaces the strokes by a list already read, redraws and saves them.
    void Load(BrushStrokes strokes);
    bool Write(QIODevice* device) const;
    // Reads the data stream form, redraws and saves. False, nothing
    // changed, for a missing or closed device or a damaged stream.
    bool Read(QIODevice* device);

private:
    void ClearLocked();
    void RedrawLocked();
    void AddFractionPoint(float x, float y);

    ImgProcLib* m_engine;
    BrushStrokes m_strokes;
    BrushStrokes m_savedStrokes;
    QImage m_mask;     // RGBA8888, the photo's size
    QImage m_snapshot; // the mask before the stroke being drawn
    mutable std::mutex m_mutex;
};

} // namespace VexaImgProc

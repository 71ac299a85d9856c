/*
 * Keeps strokes as fractions of the photo's size and paints them through one shared routine into
 * the mask, a caller's painter, a matrix or a raw buffer. BeginStroke opens a stroke; AddPoint
 * extends the last one and repaints it over the snapshot that BeginStroke took. The stroke list is
 * the source and the mask a picture of it, so code that replaces the list has to redraw as well.
 * Methods ending in Locked expect the caller to hold the mutex. Until InitMask gives the mask a
 * size, adding points only extends the list.
 */
#include "imageprocessing/VexaImgProc/engine/MaskPainter.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"

#include <QPainter>
#include <QPen>

#include <opencv2/core.hpp>

#include <algorithm>

namespace VexaImgProc {

namespace {

// fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb ignores: 0x80FF0000
// becomes red with alpha 128.
QColor ArgbColor(uint32_t argb)
{
    return QColor::fromRgba(static_cast<QRgb>(argb));
}

void DrawStroke(QPainter& painter, const BrushStroke& stroke, const QRect& rect)
{
    if (stroke.points.empty())
        return;
    const QColor color = ArgbColor(stroke.color);
    // A fully transparent colour works as an eraser. SourceOver would leave the pixels under it
    // unchanged, while Source writes the transparency into them.
    painter.setCompositionMode(color.alpha() == 0 ? QPainter::CompositionMode_Source
                                                  : QPainter::CompositionMode_SourceOver);
    // The stored value scales with the longer side and is used as the full pen width: 0.01 on a
    // 4000 x 3000 target gives a line about 40 pixels wide.
    const double width = static_cast<double>(stroke.brushRadius) * std::max(rect.width(), rect.height());
    painter.setPen(QPen(QBrush(color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Fractions run from the first pixel to the last, hence the minus one: with x = 10 and width
    // 101, fraction 1 lands on 110, the last column.
    const double spanX = rect.width() - 1;
    const double spanY = rect.height() - 1;
    QVector<QPointF> mapped;
    mapped.reserve(static_cast<int>(stroke.points.size()));
    for (const QPointF& point : stroke.points)
        mapped.append(QPointF(rect.x() + spanX * point.x(), rect.y() + spanY * point.y()));
    // A polyline needs two points to show anything, so a single click is drawn as a point, which
    // the round cap turns into a dot.
    if (mapped.size() == 1)
        painter.drawPoint(mapped.front());
    else
        painter.drawPolyline(mapped.constData(), mapped.size());
}

void DrawAll(QPainter& painter, const BrushStrokes& strokes, const QRect& rect)
{
    // The caller's painter gets its own composition mode and pen back at the end.
    painter.save();
    // Filling with transparent under SourceOver would change nothing; Source is what clears the
    // rectangle.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect, Qt::transparent);
    // List order is paint order, so an erasing stroke removes only what earlier strokes left.
    for (const BrushStroke& stroke : strokes)
        DrawStroke(painter, stroke, rect);
    painter.restore();
}

QImage BlankMask(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::transparent);
    return image;
}

} // namespace

MaskPainter::MaskPainter(ImgProcLib* engine)
    : m_engine(engine)
{
}

void MaskPainter::InitMask(int width, int height)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A size of zero or less leaves a null mask, which the drawing code checks for and skips.
    m_mask = width > 0 && height > 0 ? BlankMask(width, height) : QImage();
    m_snapshot = m_mask.copy();
}

void MaskPainter::ClearLocked()
{
    m_strokes.clear();
    if (!m_mask.isNull()) {
        m_mask = BlankMask(m_mask.width(), m_mask.height());
        m_snapshot = m_mask.copy();
    }
}

void MaskPainter::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ClearLocked();
}

void MaskPainter::SaveState()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_savedStrokes = m_strokes;
}

void MaskPainter::Restore()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ClearLocked();
    m_strokes = m_savedStrokes;
    RedrawLocked();
}

void MaskPainter::TakeSnapshot()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_snapshot = m_mask.copy();
}

void MaskPainter::SetStrokes(BrushStrokes strokes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The mask keeps showing the former strokes until Redraw is called.
    m_strokes = std::move(strokes);
}

BrushStrokes MaskPainter::GetStrokes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strokes;
}

void MaskPainter::BeginStroke(const QColor& color, float radius)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Freezes everything painted so far as the background for the new stroke.
    m_snapshot = m_mask.copy();
    // A last stroke without points is reused, so repeated calls do not pile up empty strokes.
    if (m_strokes.empty() || !m_strokes.back().points.empty())
        m_strokes.emplace_back();
    m_strokes.back().color = static_cast<uint32_t>(color.rgba());
    m_strokes.back().brushRadius = radius;
}

void MaskPainter::AddPoint(int x, int y)
{
    // A size of 2 makes both spans 1, so without an engine the coordinates pass through unscaled.
    float width = 2.0f;
    float height = 2.0f;
    if (m_engine) {
        width = static_cast<float>(m_engine->GetTransform().ImageWidth());
        height = static_cast<float>(m_engine->GetTransform().ImageHeight());
    }
    // A photo of one pixel (or none) has no span to divide by: its only
    // coordinate is 0.
    const float spanX = std::max(width - 1.0f, 1.0f);
    const float spanY = std::max(height - 1.0f, 1.0f);
    // In a photo 101 pixels wide, x = 50 becomes 50 / 100 = 0.5 and x = 100 becomes 1. DrawStroke
    // reverses this with the same minus one.
    AddFractionPoint(static_cast<float>(x) / spanX, static_cast<float>(y) / spanY);
}

void MaskPainter::AddPoint(float x, float y)
{
    AddFractionPoint(x, y);
}

void MaskPainter::AddFractionPoint(float x, float y)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A point that arrives before any stroke was begun is dropped, and the renderer is not
        // called.
        if (m_strokes.empty())
            return;
        m_strokes.back().points.emplace_back(x, y);
        // The whole growing stroke over the snapshot: a stroke crossing itself
        // does not darken.
        if (!m_mask.isNull()) {
            QPainter painter(&m_mask);
            // Source also copies the snapshot's transparent pixels, which wipes the previous,
            // shorter drawing of this stroke before it is drawn again.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, m_snapshot);
            DrawStroke(painter, m_strokes.back(), m_mask.rect());
        }
    }
    // Outside the lock: the renderer fetches the mask through GetMaskCopy,
    // so the stroke shows while it is being drawn.
    if (PreviewRenderer* renderer = m_engine ? m_engine->GetPreviewRenderer() : nullptr)
        renderer->RefreshOverlay();
}

void MaskPainter::RedrawLocked()
{
    if (m_mask.isNull())
        return;
    QPainter painter(&m_mask);
    DrawAll(painter, m_strokes, m_mask.rect());
}

void MaskPainter::Redraw()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    RedrawLocked();
}

void MaskPainter::DrawTo(QPainter& painter, const QRect& rect) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    DrawAll(painter, m_strokes, rect);
}

void MaskPainter::RenderToImage(cv::Mat& image) const
{
    if (image.type() != CV_8UC4 || image.empty())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_strokes.empty())
        return;
    // Premultiplied ARGB words in little-endian memory are the bytes B, G, R, A.
    QImage target(image.data, image.cols, image.rows, static_cast<int>(image.step[0]),
                  QImage::Format_ARGB32_Premultiplied);
    // The target wraps the matrix's own pixels and row step, so painting writes straight into the
    // image and nothing is copied back.
    QPainter painter(&target);
    DrawAll(painter, m_strokes, target.rect());
}

void MaskPainter::BurnInto(uint8_t* data, int width, int height) const
{
    if (!data || width <= 0 || height <= 0)
        return;
    // The strokes are painted into a separate image so that the lock is released before the loop
    // over the buffer. The inner scope also ends the painter before the pixels are read.
    QImage strokes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_strokes.empty())
            return;
        strokes = BlankMask(width, height);
        QPainter painter(&strokes);
        DrawAll(painter, m_strokes, strokes.rect());
    }
    for (int y = 0; y < height; ++y) {
        const uint8_t* source = strokes.constScanLine(y);
        // Rows are packed without padding: at width 101, row 2 starts at byte 606.
        uint8_t* target = data + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
        for (int x = 0; x < width; ++x, source += 4, target += 3) {
            // Alpha decides only whether a pixel is replaced, not how much: a stroke pixel R 255,
            // G 0, B 0 with alpha 128 is written as 0, 0, 255 without blending. Erased pixels have
            // alpha 0 and keep the photo.
            if (source[3] == 0)
                continue;
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
        }
    }
}

QImage MaskPainter::GetMaskCopy() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mask.copy();
}

bool MaskPainter::HasChanges() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !SameStrokes(m_strokes, m_savedStrokes);
}

bool MaskPainter::HasStrokes() const
{
    // Also true right after BeginStroke, when the stroke has no point yet.
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_strokes.empty();
}

std::string MaskPainter::ToJson() const
{
    // Works on a copy of the strokes, so the mutex is free again while the text is built.
    return GetStrokes().ToJson();
}

bool MaskPainter::FromJson(const std::string& text)
{
    // Parsing into a local list keeps the current strokes intact if the text is refused.
    BrushStrokes strokes;
    if (!ParseBrushStrokes(text, strokes))
        return false;
    Load(std::move(strokes));
    return true;
}

void MaskPainter::Load(BrushStrokes strokes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ClearLocked();
    m_strokes = std::move(strokes);
    RedrawLocked();
    // The loaded picture becomes the new background, and with the saved copy set below the strokes
    // count as unchanged.
    m_snapshot = m_mask.copy();
    m_savedStrokes = m_strokes;
}

bool MaskPainter::Write(QIODevice* device) const
{
    // The copy keeps a slow device from holding up painting.
    return WriteBrushStrokes(device, GetStrokes());
}

bool MaskPainter::Read(QIODevice* device)
{
    BrushStrokes strokes;
    if (!ReadBrushStrokes(device, strokes))
        return false;
    Load(std::move(strokes));
    return true;
}

} // namespace VexaImgProc

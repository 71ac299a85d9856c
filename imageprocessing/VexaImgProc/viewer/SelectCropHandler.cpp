/*
 * Lets the user move, resize or redraw the crop rectangle with the mouse. The selection lives
 * twice: as widget pixels in m_left, m_top, m_right and m_bottom, which the dragging code changes,
 * and as fractions of the picture in m_normalizedSelection, which survive a resize. A press picks
 * the kind of drag, each move changes the pixel sides, and RecomputeHandles and Publish then bring
 * the handles, the fractions and the transform's crop into line. With an aspect ratio set,
 * DragHandle derives one side from the others.
 */
#include "imageprocessing/VexaImgProc/viewer/SelectCropHandler.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"

#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace VexaImgProc {

namespace {

// Indexed by handle number, in the order RecomputeHandles fills m_handles and DragHandle switches
// on: top-left, top-right, bottom-left, bottom-right, then the middles of the top, left, right and
// bottom sides. Changing the order means changing all three.
const int kHandleCursors[SelectCropHandler::HandleCount] = {
    Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor,
    Qt::SizeVerCursor,   Qt::SizeHorCursor,   Qt::SizeHorCursor,   Qt::SizeVerCursor,
};

// Half away from zero.
int Round(double value)
{
    return int(std::lround(value));
}

// All four edges count as inside, matching QRect, whose right() is left() + width() - 1.
bool Inside(const QRect& rect, QPoint point)
{
    return point.x() >= rect.left() && point.x() <= rect.right() && point.y() >= rect.top()
        && point.y() <= rect.bottom();
}

// 1 up-right, 2 down-left, 3 down-right, 0 otherwise.
int DragDirection(QPoint from, QPoint to)
{
    // Widget y grows downwards, so a smaller y is up. The result doubles as the number of the
    // corner handle being pulled: (10, 10) to (30, 5) gives 1, the top-right corner. A purely
    // horizontal or vertical drag falls through to 0, as an up-left one does.
    if (to.x() > from.x() && to.y() < from.y())
        return 1;
    if (to.x() < from.x() && to.y() > from.y())
        return 2;
    if (to.x() > from.x() && to.y() > from.y())
        return 3;
    return 0;
}

} // namespace

SelectCropHandler::SelectCropHandler(ImgProcLib* engine)
    : m_engine(engine)
{
    SetNormalizedSelection(QRectF(0, 0, 1, 1));
    RecomputePictureRect();
}

SelectCropHandler::~SelectCropHandler()
{
    // Unregisters only itself, so a handler that has since taken its place stays registered.
    if (ImageTransform* transform = Transform(); transform && transform->CropHandler() == this)
        transform->SetCropHandler(nullptr);
}

ImageTransform* SelectCropHandler::Transform() const
{
    return m_engine ? &m_engine->GetTransform() : nullptr;
}

int SelectCropHandler::HandleCursor(int index)
{
    return index >= 0 && index < HandleCount ? kHandleCursors[index] : Qt::ArrowCursor;
}

// Derives the pixel sides from the fractions without publishing them. The sides are inclusive
// edges: a mapped rectangle 100 pixels wide starting at 0 gives 0 and 99.
void SelectCropHandler::SetNormalizedSelection(const QRectF& selection)
{
    m_normalizedSelection = selection;
    const QRect mapped = Transform() ? Transform()->NormalizedToWidgetRect(selection) : QRect();
    m_left = mapped.left();
    m_top = mapped.top();
    m_right = mapped.right();
    m_bottom = mapped.bottom();
    RecomputeHandles();
}

void SelectCropHandler::RecomputePictureRect()
{
    m_pictureRect = Transform() ? Transform()->NormalizedToWidgetRect(QRectF(0, 0, 1, 1)) : QRect();
}

// Has to run after any change of the four sides, as HitHandle tests these stored points and not
// the sides. Middles use integer division: sides at 10 and 21 give 15.
void SelectCropHandler::RecomputeHandles()
{
    const int middleX = (m_left + m_right) / 2;
    const int middleY = (m_top + m_bottom) / 2;
    m_handles = {QPoint(m_left, m_top),   QPoint(m_right, m_top),     QPoint(m_left, m_bottom),
                 QPoint(m_right, m_bottom), QPoint(middleX, m_top),   QPoint(m_left, middleY),
                 QPoint(m_right, middleY),  QPoint(middleX, m_bottom)};
}

// Picks the nearest handle first and applies the distance limit afterwards, so handles of a small
// selection do not hide one another; on a tie the lower index wins. With the limit of 16, a point
// 9 across and 12 down is 15 away and hits, while one exactly 16 away misses.
int SelectCropHandler::HitHandle(int x, int y) const
{
    int nearest = -1;
    double nearestDistance = 0;
    for (int index = 0; index < HandleCount; ++index) {
        const double dx = x - m_handles[std::size_t(index)].x();
        const double dy = y - m_handles[std::size_t(index)].y();
        const double distance = std::sqrt(dx * dx + dy * dy);
        if (nearest < 0 || distance < nearestDistance) {
            nearest = index;
            nearestDistance = distance;
        }
    }
    return nearestDistance < MinimumSide ? nearest : -1;
}

// Leaves out the border pixels: with sides at 10 and 50, only 11 to 49 count as inside.
bool SelectCropHandler::InsideShrunkSelection(QPoint point) const
{
    return Inside(QRect(QPoint(m_left + 1, m_top + 1), QPoint(m_right - 1, m_bottom - 1)), point);
}

void SelectCropHandler::SetCursorShape(int shape)
{
    if (QWidget* widget = m_engine ? m_engine->RenderWidget() : nullptr)
        widget->setCursor(QCursor(Qt::CursorShape(shape)));
}

void SelectCropHandler::OnMousePress(QMouseEvent* event)
{
    // State is reset before the button is checked, so pressing another button during a drag also
    // ends that drag.
    m_pressed = m_moving = m_drawingNew = false;
    m_startedOutside = true;
    m_grabbedHandle = -1;
    if (!event || event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->pos();
    m_pressed = true;
    m_startedOutside = !Inside(m_pictureRect, point);
    m_moving = InsideShrunkSelection(point);
    m_lastX = point.x();
    m_lastY = point.y();
    // A press near a corner can set both m_moving and a handle; OnMouseMove tests the handle
    // first, so resizing wins.
    m_grabbedHandle = HitHandle(point.x(), point.y());
}

void SelectCropHandler::OnMouseMove(QMouseEvent* event)
{
    if (!event)
        return;
    const QPoint point = event->pos();
    // The cursor follows the hovered handle even with no button down, hence this comes before the
    // m_pressed test.
    const int hovered = HitHandle(point.x(), point.y());
    if (hovered < 0)
        SetCursorShape(InsideShrunkSelection(point) ? Qt::SizeAllCursor : Qt::ArrowCursor);
    else
        SetCursorShape(HandleCursor(hovered));
    if (!m_pressed)
        return;

    if (m_grabbedHandle >= 0 && m_grabbedHandle < HandleCount) {
        // The pointer is held inside the picture so that a side cannot be dragged out of it. The
        // inner std::max keeps the upper bound from falling below the lower one, as it would for
        // an empty rectangle, where std::clamp is undefined.
        const QPoint clamped(std::clamp(point.x(), m_pictureRect.left(), std::max(m_pictureRect.left(), m_pictureRect.right())),
                             std::clamp(point.y(), m_pictureRect.top(), std::max(m_pictureRect.top(), m_pictureRect.bottom())));
        const Sides sides = DragHandle(m_grabbedHandle, clamped);
        // A refused step leaves the selection at its last valid size, so a ratio-bound drag stops
        // at the picture's edge.
        if (sides.valid) {
            m_left = sides.left;
            m_top = sides.top;
            m_right = sides.right;
            m_bottom = sides.bottom;
        }
    } else if (m_moving) {
        MoveSelection(point);
    } else if (!m_startedOutside) {
        m_drawingNew = true;
        // Here m_lastX and m_lastY still hold the press point, because only MoveSelection advances
        // them.
        RubberBand(QPoint(m_lastX, m_lastY), point);
    }
    RecomputeHandles();
    Publish();
}

// Shifts the selection and stops it at the picture's edges without changing its size. The left and
// top limits are applied first, then right and bottom, and the near sides are rebuilt from the far
// ones. With a picture of 0 to 99 and a selection of 60 to 90, a shift of 20 gives left 80, right
// 110 cut to 99, then left 69.
void SelectCropHandler::MoveSelection(QPoint point)
{
    const int width = m_right - m_left;
    const int height = m_bottom - m_top;
    const int left = std::max(m_left + point.x() - m_lastX, m_pictureRect.left());
    const int top = std::max(m_top + point.y() - m_lastY, m_pictureRect.top());
    m_right = std::min(left + width, m_pictureRect.right());
    m_bottom = std::min(top + height, m_pictureRect.bottom());
    m_left = m_right - width;
    m_top = m_bottom - height;
    // The last point advances even when an edge stopped the move, so the selection follows at once
    // when the pointer turns back.
    m_lastX = point.x();
    m_lastY = point.y();
}

void SelectCropHandler::OnMouseRelease(QMouseEvent*)
{
    // Only a newly drawn rectangle is brought up to the minimum size here. It grows to the right
    // and down first, is cut at the picture's edge, and then makes up the loss to the left and up.
    // In a picture ending at 99, sides of 90 and 106 become 90 and 99, then 83 and 99. The final
    // limit comes last, so in a picture narrower than 16 pixels staying inside wins over the
    // minimum.
    if (m_drawingNew) {
        if (m_right - m_left < MinimumSide)
            m_right = m_left + MinimumSide;
        if (m_bottom - m_top < MinimumSide)
            m_bottom = m_top + MinimumSide;
        m_right = std::min(m_right, m_pictureRect.right());
        m_bottom = std::min(m_bottom, m_pictureRect.bottom());
        if (m_right - m_left < MinimumSide)
            m_left = m_right - MinimumSide;
        if (m_bottom - m_top < MinimumSide)
            m_top = m_bottom - MinimumSide;
        m_left = std::max(m_left, m_pictureRect.left());
        m_top = std::max(m_top, m_pictureRect.top());
        RecomputeHandles();
        Publish();
    }
    m_pressed = m_moving = m_drawingNew = false;
    m_startedOutside = true;
    m_grabbedHandle = -1;
}

void SelectCropHandler::OnResize(QResizeEvent*)
{
    // The fractions are the lasting record; the pixel sides belong to the old view size and are
    // derived anew.
    SetNormalizedSelection(m_normalizedSelection);
    RecomputePictureRect();
    if (PreviewRenderer* renderer = m_engine ? m_engine->GetPreviewRenderer() : nullptr)
        renderer->Refresh();
}

void SelectCropHandler::Publish()
{
    ImageTransform* transform = Transform();
    if (!transform)
        return;
    const QRectF normalized = transform->WidgetToNormalizedRect(Selection());
    // Without usable view sizes there is no mapping; the crop stays.
    if (normalized.isEmpty())
        return;
    // Stored along with the transform's crop, so that the next OnResize restores this selection
    // and not an older one.
    m_normalizedSelection = normalized;
    transform->SetCropRect(normalized);
    // The crop as it will look is drawn with the preview's own copy of the
    // matrices: without it the left view keeps the crop the screen opened
    // with until something else redraws the frame.
    if (PreviewRenderer* renderer = m_engine ? m_engine->GetPreviewRenderer() : nullptr)
        renderer->UpdateViewMatrices();
}

// Works on a copy and reports through valid, leaving it to the caller to accept the new sides. The
// side opposite the dragged one is the anchor: with the bottom at 100, a pointer at y 95 gives a
// top of 84.
SelectCropHandler::Sides SelectCropHandler::DragHandle(int type, QPoint point) const
{
    Sides s{m_left, m_top, m_right, m_bottom, true};
    const int x = point.x();
    const int y = point.y();
    // A dragged side stays 16 pixels from the opposite one.
    const auto setTop = [&] { s.top = std::min(y, s.bottom - MinimumSide); };
    const auto setLeft = [&] { s.left = std::min(x, s.right - MinimumSide); };
    const auto setRight = [&] { s.right = std::max(x, s.left + MinimumSide); };
    const auto setBottom = [&] { s.bottom = std::max(y, s.top + MinimumSide); };
    switch (type) {
    case 0: setTop(); setLeft(); break;
    case 1: setTop(); setRight(); break;
    case 2: setBottom(); setLeft(); break;
    case 3: setRight(); setBottom(); break;
    case 4: setTop(); break;
    case 5: setLeft(); break;
    case 6: setRight(); break;
    case 7: setBottom(); break;
    default: s.valid = false; return s;
    }
    if (!m_useAspect)
        return s;

    // The casts keep the division from truncating: 4:3 would otherwise give 1.
    const double widthPerHeight = double(m_aspectWidth) / m_aspectHeight;
    const double heightPerWidth = double(m_aspectHeight) / m_aspectWidth;
    // For corners and for the top and bottom handles the height decides and the width follows, so
    // a corner's horizontal position is overwritten. With 4:3 and a height of 90, the left or
    // right side ends up 120 from its opposite. The left and right handles work the other way
    // round and move the top or the bottom. A derived side beyond the picture makes the whole step
    // invalid instead of being cut, which would break the ratio.
    switch (type) {
    case 0:
    case 2:
    case 4:
        s.left = s.right - Round((s.bottom - s.top) * widthPerHeight);
        s.valid = s.left >= m_pictureRect.left();
        break;
    case 1:
    case 3:
    case 7:
        s.right = s.left + Round((s.bottom - s.top) * widthPerHeight);
        s.valid = s.right <= m_pictureRect.right();
        break;
    case 5:
        s.top = s.bottom - Round((s.right - s.left) * heightPerWidth);
        s.valid = s.top >= m_pictureRect.top();
        break;
    case 6:
        s.bottom = s.top + Round((s.right - s.left) * heightPerWidth);
        s.valid = s.bottom <= m_pictureRect.bottom();
        break;
    }
    return s;
}

// Takes the press point and the current pointer, cuts the spanned rectangle to the picture and
// turns it into a selection. Without a ratio both sides must exceed 16 pixels; otherwise the
// previous selection stays.
void SelectCropHandler::RubberBand(QPoint from, QPoint to)
{
    const int l = std::max(m_pictureRect.left(), std::min(from.x(), to.x()));
    const int t = std::max(m_pictureRect.top(), std::min(from.y(), to.y()));
    const int r = std::min(m_pictureRect.right(), std::max(from.x(), to.x()));
    const int b = std::min(m_pictureRect.bottom(), std::max(from.y(), to.y()));
    int width = r - l;
    int height = b - t;
    if (!m_useAspect) {
        if (std::min(width, height) > MinimumSide) {
            m_left = l;
            m_top = t;
            m_right = r;
            m_bottom = b;
        }
        return;
    }

    // The adjusted width and height serve only the size test below; the actual sides come from
    // DragHandle.
    if (m_aspectWidth == m_aspectHeight)
        height = width;
    else if (m_aspectWidth > m_aspectHeight)
        width = Round(double(width) * m_aspectWidth / m_aspectHeight);
    else
        height = Round(double(height) * m_aspectHeight / m_aspectWidth);
    const int direction = DragDirection(from, to);
    if (std::min(width, height) > MinimumSide) {
        // Ordered like the corner handles, so direction picks both the point and the handle.
        // DragHandle moves that corner against the selection's current opposite sides, which the
        // smallest rectangle below has placed at the press point if the drag passed through it.
        const QPoint corners[4] = {QPoint(l, t), QPoint(r, t), QPoint(l, b), QPoint(r, b)};
        const Sides sides = DragHandle(direction, corners[direction]);
        if (sides.valid) {
            m_left = sides.left;
            m_top = sides.top;
            m_right = sides.right;
            m_bottom = sides.bottom;
        }
        return;
    }
    // The smallest rectangle of the ratio, anchored at the press point.
    int mw = MinimumSide;
    int mh = MinimumSide;
    // The shorter side gets 16 and the longer one follows: 16:9 gives 28 by 16, and 9:16 gives 16
    // by 28.
    if (m_aspectWidth > m_aspectHeight)
        mw = Round(double(MinimumSide) * m_aspectWidth / m_aspectHeight);
    else if (m_aspectWidth < m_aspectHeight)
        mh = Round(double(MinimumSide) * m_aspectHeight / m_aspectWidth);
    const int x0 = from.x();
    const int y0 = from.y();
    // The rectangle is not cut to the picture here; OnMouseRelease does that.
    switch (direction) {
    case 0: m_left = x0 - mw; m_top = y0 - mh; m_right = x0; m_bottom = y0; break;
    case 1: m_left = x0; m_top = y0 - mh; m_right = x0 + mw; m_bottom = y0; break;
    case 2: m_left = x0 - mw; m_top = y0; m_right = x0; m_bottom = y0 + mh; break;
    default: m_left = x0; m_top = y0; m_right = x0 + mw; m_bottom = y0 + mh; break;
    }
}

// Fits the selection to a new ratio with its top-left corner fixed and returns the result as
// fractions. It does not publish them, so the transform's crop is unchanged until something else
// sets it. Switching the ratio off returns an empty rectangle and leaves the selection and the
// stored numbers alone.
QRectF SelectCropHandler::SetAspect(bool use, int width, int height)
{
    // Ratios divide by both numbers; below 1 they are ignored.
    if (use && (width < 1 || height < 1))
        return {};
    m_useAspect = use;
    if (!use)
        return {};
    const int oldWidth = m_aspectWidth;
    m_aspectWidth = width;
    m_aspectHeight = height;

    const int selectionWidth = m_right - m_left;
    const int selectionHeight = m_bottom - m_top;
    int newWidth = selectionWidth;
    int newHeight = selectionHeight;
    // Decides which side gives way. A square takes the width for both, an unchanged width number
    // recomputes the height, and otherwise the width is recomputed: going from 4:3 to 16:9 at a
    // height of 90 gives a width of 160.
    if (width == height)
        newHeight = selectionWidth;
    else if (std::abs(width - oldWidth) < 1)
        newHeight = Round(double(height) / width * selectionWidth);
    else
        newWidth = Round(double(width) / height * selectionHeight);

    const QRect& picture = m_pictureRect;
    QPoint corner(m_left + newWidth, m_top + newHeight);
    if (!Inside(picture, corner)) {
        bool found = false;
        const int tries = std::max(picture.right() - m_left, picture.bottom() - m_top);
        int pictureRight = picture.right();
        int pictureBottom = picture.bottom();
        for (int attempt = 0; attempt <= tries && !found; ++attempt) {
            if (attempt > 0) {
                // One pixel further in, while a few pixels of room remain.
                --pictureRight;
                --pictureBottom;
                if (pictureRight - m_left < 3 || pictureBottom - m_top < 3)
                    break;
            }
            // Two ways to fill the remaining room: reach the right limit and derive the height, or
            // reach the bottom limit and derive the width. In a picture of 0 to 99 both ways, with
            // the corner at (50, 20) and 16:9, the first spans 49 across and 28 down and gives
            // (99, 48), which fits.
            const QPoint candidates[2] = {
                QPoint(pictureRight, m_top + Round(double(height) / width * (pictureRight - m_left))),
                QPoint(m_left + Round(double(width) / height * (pictureBottom - m_top)), pictureBottom)};
            for (const QPoint& candidate : candidates) {
                if (Inside(picture, candidate)) {
                    corner = candidate;
                    found = true;
                    break;
                }
            }
        }
        // With no fitting corner the ratio is given up for a 16-pixel square, cut at the picture's
        // edges.
        if (!found)
            corner = QPoint(std::min(m_left + MinimumSide, picture.right()),
                            std::min(m_top + MinimumSide, picture.bottom()));
    }
    m_right = corner.x();
    m_bottom = corner.y();
    RecomputeHandles();
    return Transform() ? Transform()->WidgetToNormalizedRect(Selection()) : QRectF();
}

bool SelectCropHandler::AspectChangesHeight(int width, int height) const
{
    if (width < 1 || height < 1)
        return false;
    // Uses the width to predict the height, rounded down: a width of 160 at 16:9 predicts 90, so a
    // selection 90 high reports no change.
    const int expected = int(std::floor(double(height) * (m_right - m_left) / width));
    return expected != m_bottom - m_top;
}

void SelectCropHandler::SwapAspect()
{
    // Swaps the stored numbers only; the selection keeps its shape until a later drag or
    // SetAspect. That call then compares against the swapped width: after 4:3 becomes 3:4, asking
    // for 3:4 keeps the width and recomputes the height, so 120 across gives 160 down.
    std::swap(m_aspectWidth, m_aspectHeight);
}

} // namespace VexaImgProc

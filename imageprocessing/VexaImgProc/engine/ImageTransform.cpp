/*
 * Turns the user's crop, flips, rotation and shift into 4x4 matrices that place the picture in the
 * view, and maps points between widget and picture with them. Setters store a value and rebuild
 * the matrices, and some also pass the crop to the crop handler; nothing is rebuilt until view and
 * image sizes are all positive. Texture matrices choose the part of the image to show, view
 * matrices choose where its quad lies, and the two must describe the same window. A saved copy of
 * the state serves undo and change tests. The loaders fill both copies but leave the matrices to
 * the next rebuild.
 */
#include "imageprocessing/VexaImgProc/engine/ImageTransform.h"

#include <QDataStream>
#include <QIODevice>
#include <QMatrix4x4>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VexaImgProc {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

Matrix4 Identity()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

MatrixPair IdentityPair()
{
    return {Identity(), Identity()};
}

// Matrices are stored column by column, so elements 12 and 13 hold the translation and 0 and 5 the
// scale.
Matrix4 ScaleTranslate(float sx, float sy, float tx, float ty)
{
    Matrix4 m = Identity();
    m[0] = sx;
    m[5] = sy;
    m[12] = tx;
    m[13] = ty;
    return m;
}

// a × b for column vectors: b acts first.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * k + row] * b[4 * column + k];
            r[4 * column + row] = sum;
        }
    return r;
}

// Positive angles turn the x axis towards the y axis: 90 degrees takes (1, 0) to (0, 1), which is
// counter-clockwise with y pointing up.
Matrix4 Rotation(int degrees)
{
    const float theta = float(degrees) * kDegreesToRadians;
    Matrix4 m = Identity();
    m[0] = std::cos(theta);
    m[1] = std::sin(theta);
    m[4] = -std::sin(theta);
    m[5] = std::cos(theta);
    return m;
}

QMatrix4x4 ToQt(const Matrix4& m)
{
    QMatrix4x4 q;
    // QMatrix4x4 keeps its data column by column too, so no transposition is needed. Writing
    // through the non-const data() also makes Qt treat the matrix as a general one instead of an
    // identity.
    std::memcpy(q.data(), m.data(), sizeof(float) * 16);
    return q;
}

// (x, y, 0, 1) through the matrix.
QPointF Apply(const QMatrix4x4& m, float x, float y)
{
    const QVector4D v = m * QVector4D(x, y, 0.0f, 1.0f);
    return {v.x(), v.y()};
}

int Max0(int v)
{
    return v < 1 ? 0 : v;
}

// At these angles the picture's width and height change places on screen. Other angles, 45 for
// example, keep the unrotated proportions.
bool IsRightAngle(int rotation)
{
    return rotation == 90 || rotation == 270;
}

} // namespace

ImageTransform::ImageTransform(ImgProcLib* engine)
    : m_cropTexture(IdentityPair())
    , m_cropView(IdentityPair())
    , m_fullTexture(IdentityPair())
    , m_fullView(IdentityPair())
    , m_zoom(IdentityPair())
    , m_engine(engine)
{
}

// The handler is told last, so if it asks this object for a mapping it meets the new matrices.
void ImageTransform::UpdateAndSync()
{
    UpdateMatrices();
    SyncCropHandler();
}

void ImageTransform::SetViewSize(int width, int height)
{
    m_viewWidth = width;
    m_viewHeight = height;
    UpdateAndSync();
}

void ImageTransform::SetImageSize(int width, int height)
{
    m_imageWidth = width;
    m_imageHeight = height;
    UpdateAndSync();
}

// The crop handler is not told here; its selection follows at the next UpdateAndSync.
void ImageTransform::SetCropRect(const QRectF& crop)
{
    m_current.crop = crop;
    UpdateMatrices();
}

void ImageTransform::SetMirror(bool mirror)
{
    m_current.mirror = mirror;
    UpdateAndSync();
}

void ImageTransform::SetUpsideDown(bool upsideDown)
{
    m_current.upsideDown = upsideDown;
    UpdateAndSync();
}

void ImageTransform::SetRotation(int degrees)
{
    // The remainder keeps the sign in C++, hence the correction: -90 becomes 270 and 450 becomes
    // 90. IsRightAngle compares with exact values and depends on this range.
    int rotation = degrees % 360;
    if (rotation < 0)
        rotation += 360;
    m_current.rotation = rotation;
    UpdateAndSync();
}

void ImageTransform::SetFitToSquare(bool fit)
{
    m_current.fitToSquare = fit;
    UpdateAndSync();
}

void ImageTransform::SetShift(double x, double y)
{
    m_current.shiftX = x;
    m_current.shiftY = y;
    UpdateMatrices();
}

// Only stores the factor. The matrices take it up at the next rebuild, so it belongs before
// SetShift, while ApplyShiftToPixel uses it at once.
void ImageTransform::SetShiftScale(float scale)
{
    m_shiftScale = scale;
}

// The margin is the sum of both sides in view pixels: FitMatrix shrinks the quad about its centre,
// so 100 leaves 50 at each edge.
void ImageTransform::SetMargin(int pixels)
{
    m_margin = pixels;
    UpdateAndSync();
}

void ImageTransform::SetCropAspect(bool use, int width, int height)
{
    if (!use) {
        m_current.useCropAspect = false;
        ApplyCropAspect();
        return;
    }
    // The crop handler divides by the aspect, so a side below 1 is refused.
    if (width < 1 || height < 1)
        return;
    // A ratio the selection already has changes nothing, the flag included.
    if (!m_cropHandler || !m_cropHandler->AspectChangesHeight(width, height))
        return;
    // The order matters: the handler needs the new ratio to fit the crop, the matrices need the
    // fitted crop, and the handler then gets that crop back as its selection.
    m_current.useCropAspect = true;
    m_current.cropAspectWidth = width;
    m_current.cropAspectHeight = height;
    ApplyCropAspect();
    UpdateMatrices();
    SyncCropHandler();
}

void ImageTransform::SwapCropAspect()
{
    std::swap(m_current.cropAspectWidth, m_current.cropAspectHeight);
    if (m_cropHandler)
        m_cropHandler->SwapAspect();
}

// The pointer is kept but not deleted here, so the handler must outlive its use or be replaced by
// null. With null, syncing is skipped and a request to turn the aspect on is ignored.
void ImageTransform::SetCropHandler(ICropSelection* handler)
{
    m_cropHandler = handler;
}

void ImageTransform::ApplyCropAspect()
{
    if (!m_cropHandler)
        return;
    const QRectF fitted = m_cropHandler->SetAspect(m_current.useCropAspect, m_current.cropAspectWidth,
                                                   m_current.cropAspectHeight);
    // An empty rectangle from the handler means there is nothing to fit, and the current crop
    // stays.
    if (!fitted.isEmpty())
        m_current.crop = fitted;
}

void ImageTransform::SyncCropHandler()
{
    if (!HasValidSizes() || !m_cropHandler)
        return;
    m_cropHandler->SetNormalizedSelection(m_current.crop);
    m_cropHandler->RecomputePictureRect();
}

// The sizes go to zero as well, so the matrices stay as they are until SetViewSize and
// SetImageSize have both been called again. Margin, shift scale and crop handler are kept.
void ImageTransform::ResetState()
{
    m_viewWidth = m_viewHeight = m_imageWidth = m_imageHeight = 0;
    m_cropTexture = IdentityPair();
    m_cropView = IdentityPair();
    m_fullView = IdentityPair();
    m_current = TransformState{};
    m_saved = TransformState{};
}

void ImageTransform::SaveState()
{
    m_saved = m_current;
}

// Sizes are not part of the state, so the old settings are applied to the present view. The crop
// handler is not told.
void ImageTransform::RestoreState()
{
    m_current = m_saved;
    UpdateMatrices();
}

bool ImageTransform::HasValidSizes() const
{
    return m_viewWidth > 0 && m_viewHeight > 0 && m_imageWidth > 0 && m_imageHeight > 0;
}

// Each bit of flags asks about one item, so 0x3000 tests crop and mirror only. The crop aspect has
// no bit here, and a change to it alone is not reported.
bool ImageTransform::HasChangesSinceSave(unsigned flags) const
{
    const TransformState& a = m_current;
    const TransformState& b = m_saved;
    return ((flags & 0x1000) && a.crop != b.crop) || ((flags & 0x2000) && a.mirror != b.mirror) ||
           ((flags & 0x4000) && a.upsideDown != b.upsideDown) || ((flags & 0x8000) && a.rotation != b.rotation) ||
           ((flags & 0x10000) && a.fitToSquare != b.fitToSquare) ||
           ((flags & 0x40000) && (a.shiftX != b.shiftX || a.shiftY != b.shiftY));
}

void ImageTransform::UpdateMatrices()
{
    // The last matrices stay in force while a size is missing; computing on would divide by zero.
    if (!HasValidSizes())
        return;
    const float sx = float(m_current.shiftX * m_shiftScale);
    const float sy = float(m_current.shiftY * m_shiftScale);
    const QRectF& crop = m_current.crop;
    const QRectF unit(0, 0, 1, 1);
    // Each pair holds the matrix with the shift first and the one without it second. The crop
    // pairs show the selected part, and the full pairs do the same for the whole image through the
    // unit rectangle.
    m_cropTexture = {ShiftTextureWindow(crop, sx, sy), CropTextureMatrix(crop)};
    const Matrix4 fitCrop = FitMatrix(crop);
    // The window acts first, in the quad's own coordinates, and the fit then scales and turns the
    // result.
    m_cropView = {Multiply(fitCrop, ViewShiftWindow(crop, sx, sy)), fitCrop};
    m_fullTexture = {ShiftTextureWindow(unit, sx, sy), CropTextureMatrix(unit)};
    const Matrix4 fitFull = FitMatrix(unit);
    m_fullView = {Multiply(fitFull, ViewShiftWindow(unit, sx, sy)), fitFull};
}

// Maps texture coordinates 0..1 onto the crop. With x = 0.25, width = 0.5 and W = 1001, px is 250
// and cw 500.5, which gives scale 0.5 and offset 0.25, so the range becomes 0.25..0.75. One-pixel
// sides get offset 0 to avoid dividing by W - 1 = 0.
Matrix4 ImageTransform::CropTextureMatrix(const QRectF& rect) const
{
    const float W = float(m_imageWidth);
    const float H = float(m_imageHeight);
    const float px = float(rect.x()) * (W - 1);
    const float py = float(rect.y()) * (H - 1);
    const float cw = float(rect.width()) * W;
    const float ch = float(rect.height()) * H;
    if (px > 0 || py > 0 || W > cw || H > ch)
        return ScaleTranslate(cw / W, ch / H, W > 1 ? px / (W - 1) : 0.0f, H > 1 ? py / (H - 1) : 0.0f);
    return Identity();
}

// Finds the pixels still inside the image once the crop window has moved against the shift. For
// the whole image with W = 101 and sx = 0.25, left is -25 and right 75, so columns 0..75 remain
// and the scale is 76 / 101. ViewShiftWindow counts the same pixels for the quad; if the two
// differed, the picture would be stretched.
Matrix4 ImageTransform::ShiftTextureWindow(const QRectF& rect, float sx, float sy) const
{
    const int W = m_imageWidth;
    const int H = m_imageHeight;
    const int left = Max0(std::min(W - 1, int(rect.x() * (W - 1)))) - int((W - 1) * sx);
    const int L = Max0(std::min(W - 1, left));
    const int cw = std::min(W, int(rect.width() * W));
    const int right = std::min(W - 1, left + (cw >= 2 ? cw - 1 : 0));
    const int visibleW = Max0(right) - L + 1;
    const int top = Max0(std::min(H - 1, int(rect.y() * (H - 1)))) - int((H - 1) * sy);
    const int T = Max0(std::min(H - 1, top));
    const int ch = std::min(H, int(rect.height() * H));
    const int bottom = std::min(H - 1, top + (ch >= 2 ? ch - 1 : 0));
    const int visibleH = Max0(bottom) - T + 1;
    if (std::min(W - 1, left) > 0 || std::min(H - 1, top) > 0 || visibleW < W || visibleH < H)
        return ScaleTranslate(float(visibleW) / W, float(visibleH) / H, W > 1 ? float(L) / (W - 1) : 0.0f,
                              H > 1 ? float(T) / (H - 1) : 0.0f);
    return Identity();
}

// Shrinks the quad to the share of the crop that still has pixels and pushes it to the side the
// shift points to. A crop that slides over other pixels of the image stays full size, because
// visibleW equals cw.
Matrix4 ImageTransform::ViewShiftWindow(const QRectF& rect, float sx, float sy) const
{
    const int W = m_imageWidth;
    const int H = m_imageHeight;
    const int cw = std::max(1, std::min(W, int(rect.width() * W)));
    const int left = Max0(std::min(W - 1, int(rect.x() * (W - 1))));
    const int shiftW = int((W - 1) * sx);
    const int right = left + cw - 1 - shiftW;
    const int leftShifted = std::min(W - 1, left - shiftW);
    // Clamping both ends into the image leaves at least one column even for a huge shift, so the
    // scale does not fall to 0.
    const int visibleW = Max0(std::min(W - 1, right)) - Max0(leftShifted) + 1;
    const int ch = std::max(1, std::min(H, int(rect.height() * H)));
    const int top = Max0(std::min(H - 1, int(rect.y() * (H - 1))));
    const int shiftH = int((H - 1) * sy);
    const int bottom = top + ch - 1 - shiftH;
    const int topShifted = std::min(H - 1, top - shiftH);
    const int visibleH = Max0(std::min(H - 1, bottom)) - Max0(topShifted) + 1;

    float scaleX = 1.0f, translateX = 0.0f, scaleY = 1.0f, translateY = 0.0f;
    if (visibleW < cw) {
        scaleX = float(visibleW) / cw;
        // For W = 101 and sx = 0.25, visibleW is 76 and scaleX about 0.752. right is 75, so the
        // quad moves by +0.248, which keeps its right edge at 1 and leaves the gap on the left.
        translateX = right > W - 1 ? -(1.0f - scaleX) : (1.0f - scaleX);
    }
    if (visibleH < ch) {
        scaleY = float(visibleH) / ch;
        // The signs are opposite to those for x because y points up in the view but down in the
        // image.
        translateY = bottom > H - 1 ? (1.0f - scaleY) : -(1.0f - scaleY);
    }
    return ScaleTranslate(scaleX, scaleY, translateX, translateY);
}

// Scales a quad that fills the view so that the picture keeps its proportions. k is the picture's
// aspect after rotation and v the view's.
Matrix4 ImageTransform::FitMatrix(const QRectF& rect) const
{
    float a = float(rect.width()) * m_imageWidth;
    float b = float(rect.height()) * m_imageHeight;
    if (IsRightAngle(m_current.rotation))
        std::swap(a, b);
    const float k = a / b;
    const float Vw = float(m_viewWidth);
    const float Vh = float(m_viewHeight);
    const float v = Vw / Vh;
    float sx = 1.0f, sy = 1.0f;
    // The picture is fitted into a square whose side is the shorter side of the view. In a 1600 x
    // 800 view with k = 1.5, sx = 0.5 and sy = 0.667 give 800 x 533 pixels.
    if (m_current.fitToSquare) {
        if (v > 1 && k > 1) {
            sx = Vh / Vw;
            sy = 1.0f / k;
        } else if (v > 1) {
            sx = k / v;
            sy = 1.0f;
        } else if (k > 1) {
            sx = 1.0f;
            sy = v / k;
        } else {
            sx = k;
            sy = v;
        }
    } else if (k < v) {
        // The view is wider than the picture, so the height is filled: k = 1.5 in a 1600 x 800
        // view gives sx = 0.75, or 1200 x 800 pixels.
        sx = k / v;
    } else {
        sy = v / k;
    }
    if (m_margin > 0) {
        const float d = float(m_margin);
        const float gx = Vw <= d ? 0.0f : (Vw - d) / Vw;
        const float gy = Vh <= d ? 0.0f : (Vh - d) / Vh;
        if (gx < sx) {
            sx = gx;
            // The other side is recomputed from k to keep the proportions. With a 1000 x 1000
            // view, k = 2 and a margin of 100, sx becomes 0.9 and sy 0.45. The height test below
            // works on this new sy.
            sy = (Vw - d) / (k * Vh);
        }
        if (gy < sy) {
            sy = gy;
            sx = (Vh - d) * k / Vw;
        }
    }
    if (m_current.mirror)
        sx = -sx;
    if (m_current.upsideDown)
        sy = -sy;
    // Rotation acts first, so the scale and the flips work along the view's axes: mirror swaps
    // left and right as seen on screen at any rotation.
    return Multiply(ScaleTranslate(sx, sy, 0, 0), Rotation(m_current.rotation));
}

void ImageTransform::ZoomToPoint(int imageWidth, int imageHeight, float x, float y)
{
    // The arguments are kept even when the computation is skipped, so ReapplyZoom can repeat the
    // request once the sizes are known.
    m_zoomImageWidth = imageWidth;
    m_zoomImageHeight = imageHeight;
    m_zoomPointX = x;
    m_zoomPointY = y;
    // Like every recomputation, skipped until all sizes are known.
    if (!HasValidSizes() || imageWidth <= 0 || imageHeight <= 0)
        return;
    const QRectF& crop = m_current.crop;
    float a = float(crop.width()) * imageWidth;
    float b = float(crop.height()) * imageHeight;
    if (IsRightAngle(m_current.rotation))
        std::swap(a, b);
    float zx = a / m_viewWidth;
    float zy = b / m_viewHeight;
    // The factors above show one image pixel per view pixel. If either falls below 1, fixed
    // factors replace both: k = 1.5 gives 3 and 2, and k = 0.5 gives 2 and 4.
    if (zx < 1 || zy < 1) {
        const float k = a / b;
        if (k > 1) {
            zx = 2 * k;
            zy = 2;
        } else {
            zx = 2;
            zy = 2 / k;
        }
    }
    // Moves the chosen point to the centre of the view. With x = 0.75 and zx = 4 the point lies at
    // 0.5 * 4 = 2, so tx is -2. The translation acts after flips and rotation, so x and y refer to
    // the picture as displayed.
    const float tx = -(2 * x - 1) * zx;
    const float ty = -(1 - 2 * y) * zy;
    const Matrix4 scale = ScaleTranslate(m_current.mirror ? -zx : zx, m_current.upsideDown ? -zy : zy, 0, 0);
    const Matrix4 zoom = Multiply(ScaleTranslate(1, 1, tx, ty), Multiply(scale, Rotation(m_current.rotation)));
    const float sx = float(m_current.shiftX * m_shiftScale);
    const float sy = float(m_current.shiftY * m_shiftScale);
    m_zoom = {Multiply(zoom, ViewShiftWindow(crop, sx, sy)), zoom};
}

void ImageTransform::ReapplyZoom()
{
    ZoomToPoint(m_zoomImageWidth, m_zoomImageHeight, m_zoomPointX, m_zoomPointY);
}

// The first and last pixels map to exactly -1 and 1, with y turned to point up. This divides by
// the view size minus 1, which is why the inverse mappings refuse views below 2 pixels.
void ImageTransform::NormalizedDevice(int x, int y, float& nx, float& ny) const
{
    nx = 2.0f * x / float(m_viewWidth - 1) - 1.0f;
    ny = 2.0f * (1.0f - y / float(m_viewHeight - 1)) - 1.0f;
}

// Goes back from widget to quad, then to texture coordinates, where v points down again, and
// through the crop to a pixel. It uses the matrices without shift, so the shift is left to
// ApplyShiftToPixel. A point beside the crop but inside the image still succeeds.
bool ImageTransform::WidgetToImagePixel(int x, int y, int& px, int& py) const
{
    px = py = -1;
    bool invertible = false;
    const QMatrix4x4 inverse = ToQt(m_cropView.base).inverted(&invertible);
    if (!invertible || m_viewWidth < 2 || m_viewHeight < 2)
        return false;
    float nx = 0, ny = 0;
    NormalizedDevice(x, y, nx, ny);
    const QPointF quad = Apply(inverse, nx, ny);
    const float u = 0.5f * float(quad.x()) + 0.5f;
    const float v = 1.0f - (0.5f * float(quad.y()) + 0.5f);
    const QPointF texture = Apply(ToQt(m_cropTexture.base), u, v);
    const int ix = int(std::lround((m_imageWidth - 1) * texture.x()));
    const int iy = int(std::lround((m_imageHeight - 1) * texture.y()));
    if (ix < 0 || ix >= m_imageWidth || iy < 0 || iy >= m_imageHeight)
        return false;
    px = ix;
    py = iy;
    return true;
}

bool ImageTransform::WidgetToCroppedImagePixel(int x, int y, int& px, int& py) const
{
    if (!WidgetToImagePixel(x, y, px, py))
        return false;
    const QRectF& c = m_current.crop;
    const double left = c.x() * (m_imageWidth - 1);
    const double top = c.y() * (m_imageHeight - 1);
    // Rejects the pixels WidgetToImagePixel accepts outside the crop, and resets the outputs to -1
    // as it does on its own failures.
    if (px < left || px > c.width() * m_imageWidth + left || py < top || py > c.height() * m_imageHeight + top) {
        px = py = -1;
        return false;
    }
    return true;
}

// A positive shift moves the picture right and down, so the source pixel lies left and up: with
// scale 1, shift 0.25 and width 1001, px 300 becomes 50. The outputs are changed even when the
// result is false.
bool ImageTransform::ApplyShiftToPixel(int& px, int& py) const
{
    px -= int(m_shiftScale * m_current.shiftX * (m_imageWidth - 1));
    py -= int(m_shiftScale * m_current.shiftY * (m_imageHeight - 1));
    return px >= 0 && px < m_imageWidth && py >= 0 && py < m_imageHeight;
}

std::pair<float, float> ImageTransform::WidgetToQuadPoint(int x, int y, const Matrix4& m) const
{
    float nx = 0, ny = 0;
    NormalizedDevice(x, y, nx, ny);
    // These are the images of two opposite corners, (1, -1) and (-1, 1). At multiples of 90
    // degrees they span the quad's whole box, and taking the minimum and maximum makes the result
    // independent of flips: 0 is the left or top edge on screen.
    const float x1 = m[0] - m[4] + m[12];
    const float x2 = -m[0] + m[4] + m[12];
    const float y1 = m[1] - m[5] + m[13];
    const float y2 = -m[1] + m[5] + m[13];
    const float xMin = std::min(x1, x2);
    const float yMin = std::min(y1, y2);
    const float yMax = std::max(y1, y2);
    const float u = (nx - xMin) / (std::max(x1, x2) - xMin);
    const float v = (ny - yMax) / (yMin - yMax);
    // NaN (a degenerate quad) clamps to 0.
    const auto clamp01 = [](float value) { return value > 0.0f ? std::min(value, 1.0f) : 0.0f; };
    return {clamp01(u), clamp01(v)};
}

// Works on the uncropped view, since the rectangle is a part of the whole picture. A flip or
// rotation can exchange the two corners, so they are sorted before the rectangle is built.
QRect ImageTransform::NormalizedToWidgetRect(const QRectF& rect) const
{
    const Matrix4& m = m_fullView.base;
    const auto toView = [&](double cx, double cy) {
        const float qx = float(2 * cx - 1);
        const float qy = float(1 - 2 * cy);
        const float X = ((m[0] * qx + m[4] * qy + m[12]) * 0.5f + 0.5f) * (m_viewWidth - 1);
        const float Y = (m_viewHeight - 1) * (1.0f - ((m[1] * qx + m[5] * qy + m[13]) * 0.5f + 0.5f));
        return QPointF(X, Y);
    };
    const QPointF a = toView(rect.left(), rect.top());
    const QPointF b = toView(rect.right(), rect.bottom());
    const auto toInt = [](double value) { return int(value + 0.5); };
    const int left = toInt(std::min(a.x(), b.x()));
    const int top = toInt(std::min(a.y(), b.y()));
    const int right = toInt(std::max(a.x(), b.x()));
    const int bottom = toInt(std::max(a.y(), b.y()));
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The inverse of NormalizedToWidgetRect; both treat QRect's right and bottom as the last pixel
// inside.
QRectF ImageTransform::WidgetToNormalizedRect(const QRect& rect) const
{
    bool invertible = false;
    const QMatrix4x4 inverse = ToQt(m_fullView.base).inverted(&invertible);
    if (!invertible || m_viewWidth < 2 || m_viewHeight < 2)
        return {};
    const auto toNormalized = [&](int x, int y) {
        float nx = 0, ny = 0;
        NormalizedDevice(x, y, nx, ny);
        const QPointF q = Apply(inverse, nx, ny);
        return QPointF(0.5 * q.x() + 0.5, 1.0 - (0.5 * q.y() + 0.5));
    };
    const QPointF a = toNormalized(rect.left(), rect.top());
    const QPointF b = toNormalized(rect.right(), rect.bottom());
    // A selection drawn beyond the picture ends at its edge; one wholly outside collapses to zero
    // width or height.
    const auto clamp01 = [](double value) { return std::clamp(value, 0.0, 1.0); };
    const double left = clamp01(std::min(a.x(), b.x()));
    const double top = clamp01(std::min(a.y(), b.y()));
    const double right = clamp01(std::max(a.x(), b.x()));
    const double bottom = clamp01(std::max(a.y(), b.y()));
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Values go straight into the current state, so a failure halfway leaves it partly changed. The
// saved copy is written only at the end, and RestoreState can still bring the old values back.
bool ImageTransform::LoadJson(const std::string& text)
{
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded())
        return false;
    try {
        const nlohmann::json& crop = document.at("crop");
        m_current.crop = QRectF(crop.at("x").get<double>(), crop.at("y").get<double>(),
                                crop.at("width").get<double>(), crop.at("height").get<double>());
        m_current.mirror = 0;
        m_current.upsideDown = 0;
        const auto flip = document.find("flip");
        // A missing or non-text "flip" means no flip, while crop, rotation and shift are required,
        // because at() throws when they are absent.
        const std::string flipText = flip != document.end() && flip->is_string() ? flip->get<std::string>() : "";
        if (flipText == "both" || flipText == "mirror")
            m_current.mirror = 1;
        if (flipText == "both" || flipText == "upsideDown")
            m_current.upsideDown = 1;
        m_current.rotation = document.at("rotation").get<int>();
        const nlohmann::json& shift = document.at("shift");
        m_current.shiftX = shift.at("x").get<double>();
        m_current.shiftY = shift.at("y").get<double>();
        m_current.useCropAspect = false;
        m_current.cropAspectWidth = 3;
        m_current.cropAspectHeight = 2;
        const auto aspect = document.find("cropaspectratio");
        if (aspect != document.end()) {
            // The three values are read into locals first, so a missing one cannot leave a
            // half-set ratio behind.
            const bool use = aspect->at("cropuseaspectratio").get<bool>();
            const int width = aspect->at("cropwidthaspect").get<int>();
            const int height = aspect->at("cropheightaspect").get<int>();
            // The crop handler divides by the aspect: keep 3:2 for sides below 1.
            if (width >= 1 && height >= 1) {
                m_current.useCropAspect = use;
                m_current.cropAspectWidth = width;
                m_current.cropAspectHeight = height;
            }
        }
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    SaveState();
    return true;
}

bool ImageTransform::ReadBinary(QIODevice* device)
{
    if (device == nullptr || !device->isOpen())
        return false;
    QDataStream stream(device);
    // Field order and types must match WriteBinary, as the stream carries no names. The reserved
    // field is carried along to keep the layout. Shift and crop aspect are not in this stream and
    // keep their values.
    stream >> m_current.crop >> m_current.mirror >> m_current.upsideDown >> m_current.rotation >>
        m_current.reserved >> m_current.fitToSquare;
    SaveState();
    return true;
}

bool ImageTransform::WriteBinary(QIODevice* device) const
{
    if (device == nullptr || !device->isOpen())
        return false;
    QDataStream stream(device);
    stream << m_current.crop << m_current.mirror << m_current.upsideDown << m_current.rotation << m_current.reserved
           << m_current.fitToSquare;
    return true;
}

// The crop can change which side is longer: 4000 x 3000 with factors 0.5 and 1.0 gives max(2000,
// 3000) = 3000.
int ImageTransform::CroppedMaxSide(const cv::Mat& image, bool useCrop, double cropWidth, double cropHeight)
{
    if (!useCrop)
        return std::max(image.cols, image.rows);
    return std::max(int(image.cols * cropWidth), int(image.rows * cropHeight));
}

// Each class ends at whichever of its two thresholds reaches further, the first inclusive and the
// second exclusive. With 1000, 1200, 2000 and 2500, a side of 1199 is class 1, 1200 and 2499 are
// class 2, and 2500 is class 3.
int ImageTransform::SizeClassOf(int s, int t1, int t2, int t3, int t4)
{
    if (s <= t1 || s < t2)
        return 1;
    if (s <= t3 || s < t4)
        return 2;
    return 3;
}

int ImageTransform::SizeClass(const cv::Mat& image, bool useCrop, int t1, int t2, int t3, int t4, double cropWidth,
                              double cropHeight)
{
    return SizeClassOf(CroppedMaxSide(image, useCrop, cropWidth, cropHeight), t1, t2, t3, t4);
}

} // namespace VexaImgProc

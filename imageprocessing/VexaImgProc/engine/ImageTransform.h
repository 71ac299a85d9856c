#pragma once

#include <QRect>
#include <QRectF>

#include <array>
#include <string>

class QIODevice;

namespace cv {
class Mat;
}

namespace VexaImgProc {

class ImgProcLib;

// A 4x4 float matrix, column-major, translation in elements 12 and 13.
using Matrix4 = std::array<float, 16>;

// The photo's matrix with the shift window applied, and without it.
struct MatrixPair
{
    Matrix4 adjusted;
    Matrix4 base;
};

// How the current photo is framed.
struct TransformState
{
    qint32 mirror = 0;
    qint32 upsideDown = 0;
    qint32 rotation = 0; // degrees, 0..359 after SetRotation
    qint32 reserved = 0; // carried through, never interpreted
    qint32 fitToSquare = 0;
    double shiftX = 0.0;
    double shiftY = 0.0;
    QRectF crop{0.0, 0.0, 1.0, 1.0}; // normalized, origin top-left
    bool useCropAspect = false;
    qint32 cropAspectWidth = 3;
    qint32 cropAspectHeight = 2;
};

// What the transform asks of the crop screen's selection handler: it keeps
// the selection in view pixels, fits it to a ratio and reports the ratio's
// effect.
class ICropSelection
{
public:
    virtual ~ICropSelection() = default;
    virtual void SetNormalizedSelection(const QRectF& selection) = 0;
    virtual void RecomputePictureRect() = 0;
    // The fitted selection, normalized; empty when the ratio is off.
    virtual QRectF SetAspect(bool use, int width, int height) = 0;
    virtual bool AspectChangesHeight(int width, int height) const = 0;
    virtual void SwapAspect() = 0;
};

// Crop, rotation, flips, fit-to-square, drift shift and crop aspect of the
// current photo with a saved copy; computes the matrices the preview draws
// with and maps points between the view, the picture and the image. GUI
// thread only.
class ImageTransform
{
public:
    explicit ImageTransform(ImgProcLib* engine = nullptr);

    void SetViewSize(int width, int height);
    void SetImageSize(int width, int height);
    void SetCropRect(const QRectF& crop);
    void SetMirror(bool mirror);
    void SetUpsideDown(bool upsideDown);
    // Stores degrees modulo 360, made non-negative.
    void SetRotation(int degrees);
    void SetFitToSquare(bool fit);
    void SetShift(double x, double y);
    void SetShiftScale(float scale);
    void SetMargin(int pixels);
    // A fixed aspect is only taken when the crop handler can apply it;
    // a side below 1 keeps 3:2.
    void SetCropAspect(bool use, int width, int height);
    void SwapCropAspect();
    void ResetState();
    // The crop handler kept in step with the crop; not owned, null for
    // none. It removes itself before it goes.
    void SetCropHandler(ICropSelection* handler);
    ICropSelection* CropHandler() const { return m_cropHandler; }
    void SaveState();
    void RestoreState();

    QRectF GetCropRect() const { return m_current.crop; }
    const TransformState& Current() const { return m_current; }
    const TransformState& Saved() const { return m_saved; }
    std::pair<double, double> GetShift() const { return {m_current.shiftX, m_current.shiftY}; }
    float GetShiftScale() const { return m_shiftScale; }
    int GetMargin() const { return m_margin; }
    bool HasValidSizes() const;
    // The edited photo's size in pixels (0 before SetImageSize).
    int ViewWidth() const { return m_viewWidth; }
    int ViewHeight() const { return m_viewHeight; }
    // Where the shown frame stands in the series, 0..1 (its original index
    // over the last one); the preview renderer sets it.
    void SetFramePosition(float position) { m_framePosition = position; }
    float FramePosition() const { return m_framePosition; }
    int ImageWidth() const { return m_imageWidth; }
    int ImageHeight() const { return m_imageHeight; }
    // ProcessingTypes transform bits (0x1000 crop .. 0x40000 shift).
    bool HasChangesSinceSave(unsigned flags) const;

    MatrixPair GetCropTextureMatrices() const { return m_cropTexture; }
    MatrixPair GetCropViewMatrices() const { return m_cropView; }
    MatrixPair GetFullTextureMatrices() const { return m_fullTexture; }
    MatrixPair GetFullViewMatrices() const { return m_fullView; }
    MatrixPair GetZoomMatrices() const { return m_zoom; }

    // (x, y) is the point in the displayed picture, 0..1 from its left and
    // top edges.
    void ZoomToPoint(int imageWidth, int imageHeight, float x, float y);
    void ReapplyZoom();

    // View pixel to image pixel; false with (-1, -1) outside the image.
    bool WidgetToImagePixel(int x, int y, int& px, int& py) const;
    // As above, and false outside the current crop.
    bool WidgetToCroppedImagePixel(int x, int y, int& px, int& py) const;
    // Moves an image pixel by the frame's shift; true when still inside.
    bool ApplyShiftToPixel(int& px, int& py) const;
    // A view pixel to 0..1 coordinates in the quad the matrix draws.
    std::pair<float, float> WidgetToQuadPoint(int x, int y, const Matrix4& matrix) const;
    QRect NormalizedToWidgetRect(const QRectF& rect) const;
    QRectF WidgetToNormalizedRect(const QRect& rect) const;

    // The transform block of a processing profile. Malformed text or a
    // missing key: false, with earlier keys assigned but not saved.
    bool LoadJson(const std::string& text);
    bool ReadBinary(QIODevice* device);
    bool WriteBinary(QIODevice* device) const;

    static int CroppedMaxSide(const cv::Mat& image, bool useCrop, double cropWidth, double cropHeight);
    static int SizeClass(const cv::Mat& image, bool useCrop, int t1, int t2, int t3, int t4, double cropWidth,
                         double cropHeight);
    static int SizeClassOf(int side, int t1, int t2, int t3, int t4);

private:
    void UpdateMatrices();
    void SyncCropHandler();
    void ApplyCropAspect();
    void UpdateAndSync();

    Matrix4 CropTextureMatrix(const QRectF& rect) const;
    Matrix4 ShiftTextureWindow(const QRectF& rect, float sx, float sy) const;
    Matrix4 ViewShiftWindow(const QRectF& rect, float sx, float sy) const;
    Matrix4 FitMatrix(const QRectF& rect) const;
    void NormalizedDevice(int x, int y, float& nx, float& ny) const;

    float m_framePosition = 0.0f;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    MatrixPair m_cropTexture;
    MatrixPair m_cropView;
    MatrixPair m_fullTexture;
    MatrixPair m_fullView;
    MatrixPair m_zoom;
    int m_zoomImageWidth = 0;
    int m_zoomImageHeight = 0;
    float m_zoomPointX = 0.0f;
    float m_zoomPointY = 0.0f;
    TransformState m_current;
    TransformState m_saved;
    float m_shiftScale = 0.0f;
    ImgProcLib* m_engine;
    ICropSelection* m_cropHandler = nullptr;
    int m_margin = 0;
};

} // namespace VexaImgProc

#pragma once

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/IImageAction.h"
#include "imageprocessing/vimage/IImageArray.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>

// The preview picture of the open 3D View session, made from the engine's
// current colour filter, brush strokes, crop, rotation, flips and frames.
class PreviewGenerator
{
public:
    struct JpegPreview
    {
        QByteArray jpegData; // empty on failure
        QSize size;          // of the encoded picture; invalid on failure
    };

    struct JpegSettings
    {
        int32_t quality = 100;
        bool optimize = false;
        bool progressive = false;
    };

    // Over the process-wide engine.
    PreviewGenerator();
    // backgroundColor is 32-bit ARGB; masks apply only when they hold an image.
    PreviewGenerator(std::shared_ptr<vimage::IImageArray> masks, uint32_t backgroundColor);
    // Over a given engine (one not installed process-wide).
    PreviewGenerator(std::shared_ptr<VexaImgProc::ImgProcLib> engine, std::shared_ptr<vimage::IImageArray> masks,
                     uint32_t backgroundColor);

    // The colour filter every frame goes through after the resize; empty
    // (the default) makes it from the engine's current colour settings for
    // each array.
    void SetColorFilterAction(std::shared_ptr<vimage::IImageAction> action) { m_filterAction = std::move(action); }

    // The processed session framed on a canvas of the size; possibly empty.
    std::shared_ptr<vimage::IImageArray> MakeModifiedArray(const QSize& size) const;
    // The processed session scaled by the factor; possibly empty.
    std::shared_ptr<vimage::IImageArray> MakeModifiedArray(double scale) const;
    // The start frame of MakeModifiedArray(size); null without one.
    QImage MakePreviewImage(const QSize& size) const;
    // The start frame, never enlarged, its longer side at most maxSide, as JPEG.
    JpegPreview MakeJpegPreview(int maxSide, const JpegSettings& jpegSettings) const;

private:
    std::shared_ptr<vimage::IImageArray> MakeArray(double scale, const QSize& size) const;

    std::shared_ptr<VexaImgProc::ImgProcLib> m_engine;
    std::shared_ptr<vimage::IImageArray> m_masks;
    uint32_t m_backgroundColor = 0xFF000000u;
    std::shared_ptr<vimage::IImageAction> m_filterAction;
};

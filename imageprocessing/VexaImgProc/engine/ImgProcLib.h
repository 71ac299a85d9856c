#pragma once

#include "imageprocessing/VexaImgProc/engine/ColorSettings.h"
#include "imageprocessing/VexaImgProc/engine/ImageCacheSet.h"
#include "imageprocessing/VexaImgProc/engine/ImageTransform.h"
#include "imageprocessing/VexaImgProc/engine/LegacyBinder.h"
#include "imageprocessing/VexaImgProc/engine/MaskPainter.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <memory>

class QWidget;

namespace VexaImgProc {

// The image-processing engine record: here the part that loaders, exporters
// and the colour editors reach: its frame caches, its colour settings and
// its legacy binder. The viewer and its shaders join it with the viewer
// itself.
class ImgProcLib
{
public:
    ImgProcLib();
    ImgProcLib(const ImgProcLib&) = delete;
    ImgProcLib& operator=(const ImgProcLib&) = delete;

    ImageCacheSet& Caches() { return m_caches; }
    ImageTransform& GetTransform() { return m_transform; }
    ColorSettings& GetColorSettings() { return m_colorSettings; }
    const ColorSettings& GetColorSettings() const { return m_colorSettings; }
    MaskPainter& GetMaskPainter() { return m_maskPainter; }
    const MaskPainter& GetMaskPainter() const { return m_maskPainter; }
    // Lives on the thread that first made the engine (the GUI thread).
    LegacyBinder& GetLegacyBinder() { return m_legacyBinder; }
    // Clears the loaded state, resets and saves the colour settings, resets
    // the transform and reopens the caches empty.
    void Reset();
    // How many times Reset ran; lets callers see a reset without a viewer.
    int ResetCount() const;

    // The photo set is complete in the caches (loaded or captured whole).
    bool IsFullfilled() const { return m_fullfilled.load(); }
    void SetFullfilled(bool fullfilled) { m_fullfilled = fullfilled; }
    // Back to a neutral editing state: not fullfilled, transform and colour
    // settings reset, no stored parameters, strokes or adjustment colour. The caches are left to the caller.
    void ClearState();

    // Takes a session's stored processing parameters (a JSON object whose
    // "filter" and "transform" the editors read; an empty text stands for
    // none) and its canvas (the brush strokes as a JSON array; empty for
    // none), which the mask painter loads as its saved strokes. False, with
    // nothing changed, when either does not read. Parameters holding both
    // "filter" and "transform" are then loaded into the colour settings and
    // the transform (LoadProcessingState); false when those do not read.
    bool ApplyParameters(const std::string& parameters, const std::string& canvas);
    // The current processing parameters as compact JSON ("{}" when none).
    std::string GetProcessingParametersText() const;
    // The brush strokes as compact JSON ("[]" when none).
    std::string GetBrushStrokesJson() const;

    // The fill colour the adjustments use, as red, green, blue, alpha.
    void SetAdjustmentColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    std::array<uint8_t, 4> GetAdjustmentColor() const;

    // The render system's widget, whose cursor the image handlers set; not
    // owned, null until the viewer starts.
    void SetRenderWidget(QWidget* widget) { m_renderWidget = widget; }
    QWidget* RenderWidget() const { return m_renderWidget; }

    // The image the preview shows (0 until a viewer sets it).
    int GetPreviewImageIndex() const { return m_previewIndex.load(); }
    void SetPreviewImageIndex(int index) { m_previewIndex = index; }

private:
    std::atomic<int> m_previewIndex{0};
    QWidget* m_renderWidget = nullptr;
    ImageCacheSet m_caches;
    ImageTransform m_transform;
    ColorSettings m_colorSettings;
    MaskPainter m_maskPainter;
    LegacyBinder m_legacyBinder;
    std::atomic<int> m_resets{0};
    std::atomic<bool> m_fullfilled{false};
    mutable std::mutex m_stateMutex;
    std::string m_parameters = "{}";
    std::array<uint8_t, 4> m_adjustmentColor{{0, 0, 0, 255}};
};

// The process-wide engine, made on first use and destroyed at exit.
std::shared_ptr<ImgProcLib> GetImgProcLib();

} // namespace VexaImgProc

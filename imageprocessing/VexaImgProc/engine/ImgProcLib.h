#pragma once

#include "imageprocessing/VexaImgProc/engine/ColorSettings.h"
#include "imageprocessing/VexaImgProc/engine/ImageCacheSet.h"
#include "imageprocessing/VexaImgProc/engine/ImageTransform.h"
#include "imageprocessing/VexaImgProc/engine/LegacyBinder.h"
#include "imageprocessing/VexaImgProc/engine/MaskPainter.h"
#include "imageprocessing/VexaImgProc/engine/ProcessingTypes.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class QWidget;

namespace VexaRender {
class IRenderManager;
class IRenderWidget;
} // namespace VexaRender

namespace VexaImgProc {

class EditingContext;
class EventHandlerSet;
class HandlerSwitcher;
class PreviewRenderer;
class Signaler;

// The process-wide image-editing engine: the editing context, transform,
// masks, input handlers, colour settings, preview renderer, handler
// switcher, caches, signaler and legacy binder. It owns every part; each
// part keeps a plain pointer back to the engine and reaches its siblings
// through the accessors below. Init makes the parts on the GUI thread with
// the render manager; Shutdown destroys them (the binder stays).
//
// Code that works without the viewer (loading, export, batch, upload)
// reaches the data parts through the reference accessors (Caches,
// GetTransform, GetColorSettings, GetMaskPainter, GetLegacyBinder); those
// make the missing data parts on first use, so such code also runs on an
// engine that was never initialised. The pointer accessors never make
// anything: they are null before Init and after Shutdown.
class ImgProcLib
{
public:
    ImgProcLib();
    ~ImgProcLib();
    ImgProcLib(const ImgProcLib&) = delete;
    ImgProcLib& operator=(const ImgProcLib&) = delete;

    // Registers the viewer's four shader programs with the manager's shaders
    // pool and then makes every part, replacing existing ones. False, with
    // no program registered and no part made, when a program does not build.
    bool Init(VexaRender::IRenderManager* renderManager, VexaRender::IRenderWidget* renderWidget);
    // The same with the shader files read from another folder (ending in '/').
    bool Init(VexaRender::IRenderManager* renderManager, VexaRender::IRenderWidget* renderWidget,
              const QString& shaderFolder);
    // Every part, the render manager and the render widget exist.
    bool IsComplete() const;
    // Destroys every part but the legacy binder, in the order that lets
    // each find the parts it still uses gone rather than half-destroyed.
    void Shutdown();

    // A new photo set: not fullfilled, transform, masks and colours reset
    // and saved, zoom and spin back to the start, caches reopened empty.
    // False when the caches could not be reopened (every other step ran).
    bool Reset();
    // Reset without touching the caches or the spin.
    void ResetEditing();
    // Something the ProcessingTypes bits name changed since the last save.
    bool HasChanges(unsigned flags) const;
    // How many times Reset ran; lets callers see a reset without a viewer.
    int ResetCount() const;

    // Parts, null before Init and after Shutdown.
    VexaRender::IRenderManager* GetRenderManager() const { return m_renderManager; }
    VexaRender::IRenderWidget* GetRenderWidget() const { return m_renderWidgetIface; }
    EditingContext* GetEditingContext() const { return m_editingContext.get(); }
    ImageTransform* FindTransform() const { return m_transform.get(); }
    MaskPainter* FindMaskPainter() const { return m_maskPainter.get(); }
    EventHandlerSet* GetHandlers() const { return m_handlers.get(); }
    ColorSettings* FindColorSettings() const { return m_colorSettings.get(); }
    PreviewRenderer* GetPreviewRenderer() const { return m_previewRenderer.get(); }
    HandlerSwitcher* GetHandlerSwitcher() const { return m_handlerSwitcher.get(); }
    ImageCacheSet* GetCacheSet() const { return m_cacheSet.get(); }
    Signaler* GetSignaler() const { return m_signaler.get(); }
    LegacyBinder* FindLegacyBinder() const { return m_legacyBinder.get(); }

    // Data parts, made on first use when absent.
    ImageCacheSet& Caches();
    ImageTransform& GetTransform();
    const ImageTransform& GetTransform() const;
    ColorSettings& GetColorSettings();
    const ColorSettings& GetColorSettings() const;
    MaskPainter& GetMaskPainter();
    const MaskPainter& GetMaskPainter() const;
    // Lives on the thread that made it (Init's: the GUI thread).
    LegacyBinder& GetLegacyBinder();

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
    // owned. Init sets it; a plain widget may stand in without the viewer.
    void SetRenderWidget(QWidget* widget) { m_renderWidget = widget; }
    QWidget* RenderWidget() const { return m_renderWidget; }

    // The image the preview shows (0 until a viewer sets it).
    int GetPreviewImageIndex() const { return m_previewIndex.load(); }
    void SetPreviewImageIndex(int index) { m_previewIndex = index; }

private:
    void EnsureDataParts() const;
    void DestroyParts();

    VexaRender::IRenderManager* m_renderManager = nullptr;
    VexaRender::IRenderWidget* m_renderWidgetIface = nullptr;
    std::unique_ptr<EditingContext> m_editingContext;
    mutable std::unique_ptr<ImageTransform> m_transform;
    mutable std::unique_ptr<MaskPainter> m_maskPainter;
    std::unique_ptr<EventHandlerSet> m_handlers;
    mutable std::unique_ptr<ColorSettings> m_colorSettings;
    std::unique_ptr<PreviewRenderer> m_previewRenderer;
    std::unique_ptr<HandlerSwitcher> m_handlerSwitcher;
    mutable std::unique_ptr<ImageCacheSet> m_cacheSet;
    std::unique_ptr<Signaler> m_signaler;
    mutable std::unique_ptr<LegacyBinder> m_legacyBinder;
    std::atomic<bool> m_fullfilled{false};

    mutable std::mutex m_partsMutex;
    std::atomic<int> m_previewIndex{0};
    QWidget* m_renderWidget = nullptr;
    std::atomic<int> m_resets{0};
    mutable std::mutex m_stateMutex;
    std::string m_parameters = "{}";
    std::array<uint8_t, 4> m_adjustmentColor{{0, 0, 0, 255}};
};

// The process-wide engine, made empty on first use and destroyed at exit.
std::shared_ptr<ImgProcLib> GetImgProcLib();

} // namespace VexaImgProc

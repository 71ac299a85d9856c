/*
 * Builds the engine's parts, hands them out and tears them down, and resets or loads the editing
 * state spread across them. Init makes the full viewer set on top of a render manager, while the
 * reference accessors go through EnsureDataParts to make just the data parts when one is absent.
 * Resetting, change checks and parameter loading then forward to those parts. One mutex serialises
 * the on-demand making of parts and another guards the stored parameter text and adjustment
 * colour.
 */
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include "imageprocessing/VexaImgProc/engine/EditingContext.h"
#include "imageprocessing/VexaImgProc/engine/Signaler.h"
#include "imageprocessing/VexaImgProc/viewer/EventHandlerSet.h"
#include "imageprocessing/VexaImgProc/viewer/HandlerSwitcher.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"
#include "imageprocessing/VexaImgProc/viewer/ViewerPrograms.h"
#include "imageprocessing/VexaImgProc/viewer/Zoomer.h"
#include "render/core/IRenderManager.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>

namespace VexaImgProc {

namespace {

// Replaces a part, destroying the old one after the field holds the new.
template <class T>
void Replace(std::unique_ptr<T>& field, std::unique_ptr<T> part)
{
    // The new part was already constructed by the caller, so its constructor still saw the old
    // part in the field, while the old part's destructor sees the new one.
    std::unique_ptr<T> old = std::move(field);
    field = std::move(part);
    old.reset();
}

// Empties the field first, so the part's destructor finds itself gone.
template <class T>
void Drop(std::unique_ptr<T>& field)
{
    std::unique_ptr<T> old = std::move(field);
    old.reset();
}

} // namespace

// Defined here because the unique_ptr members need complete types that the header only
// forward-declares.
ImgProcLib::ImgProcLib() = default;

ImgProcLib::~ImgProcLib()
{
    // At process exit without a Shutdown the preview's GL objects would be
    // deleted after their context and platform went; they are left to the
    // process's end instead.
    if (!QCoreApplication::instance())
        (void)m_previewRenderer.release();
    // Reverse field order: the binder first, the editing context last.
    Drop(m_legacyBinder);
    // Shared with Shutdown, which keeps the binder; that is why the binder is dropped separately
    // above.
    DestroyParts();
}

void ImgProcLib::DestroyParts()
{
    // The zoomer's worker reads the caches, which go before the renderer.
    if (m_previewRenderer)
        m_previewRenderer->GetZoomer().WaitForWorker();
    Drop(m_signaler);
    Drop(m_cacheSet);
    Drop(m_handlerSwitcher);
    Drop(m_previewRenderer);
    Drop(m_colorSettings);
    Drop(m_handlers);
    Drop(m_maskPainter);
    Drop(m_transform);
    Drop(m_editingContext);
}

bool ImgProcLib::Init(VexaRender::IRenderManager* renderManager, VexaRender::IRenderWidget* renderWidget)
{
    return Init(renderManager, renderWidget, ViewerShaderFolder());
}

bool ImgProcLib::Init(VexaRender::IRenderManager* renderManager, VexaRender::IRenderWidget* renderWidget,
                      const QString& shaderFolder)
{
    // Lets ProcessingTypes travel as an argument through queued signal connections.
    qRegisterMetaType<ProcessingTypes>("ProcessingTypes");
    // These pointers are stored before the shader check, so they stay set when Init returns false,
    // while existing parts are left as they were.
    m_renderManager = renderManager;
    m_renderWidgetIface = renderWidget;
    m_renderWidget = renderWidget;
    if (!RegisterViewerPrograms(renderManager ? renderManager->GetShadersPool() : nullptr, shaderFolder))
        return false;

    // Data parts made earlier on first use are replaced as well: the state they held is lost, and
    // references taken from the accessors no longer hold.
    Replace(m_editingContext, std::make_unique<EditingContext>(this));
    Replace(m_transform, std::make_unique<ImageTransform>(this));
    Replace(m_maskPainter, std::make_unique<MaskPainter>(this));
    Replace(m_handlers, std::make_unique<EventHandlerSet>(this));
    Replace(m_colorSettings, std::make_unique<ColorSettings>(this));
    Replace(m_previewRenderer, std::make_unique<PreviewRenderer>(this, renderManager));
    Replace(m_handlerSwitcher, std::make_unique<HandlerSwitcher>(this));
    Replace(m_cacheSet, std::make_unique<ImageCacheSet>(this));
    Replace(m_signaler, std::make_unique<Signaler>(this));
    Replace(m_legacyBinder, std::make_unique<LegacyBinder>(this));
    return true;
}

bool ImgProcLib::IsComplete() const
{
    return m_renderManager && m_renderWidgetIface && m_editingContext && m_transform && m_maskPainter && m_handlers
        && m_colorSettings && m_previewRenderer && m_handlerSwitcher && m_cacheSet && m_signaler && m_legacyBinder;
}

// The binder survives, so connections to its signals do too. A reference accessor called
// afterwards makes fresh data parts in their default state.
void ImgProcLib::Shutdown()
{
    // The preview's textures release their GL names as they go, which needs
    // the render context current; a screen shown last (the video player)
    // may have left none. The render system still lives here.
    if (m_renderManager)
        m_renderManager->MakeCurrent();
    DestroyParts();
}

// Makes all five data parts, not just the one asked for. The constructors run with the mutex held,
// and std::mutex is not recursive, so a constructor here must not call an accessor whose part is
// still missing.
void ImgProcLib::EnsureDataParts() const
{
    std::lock_guard<std::mutex> lock(m_partsMutex);
    auto* self = const_cast<ImgProcLib*>(this);
    // Tested again under the lock, because another thread may have made the part between the
    // accessor's test and this point.
    if (!m_transform)
        m_transform = std::make_unique<ImageTransform>(self);
    if (!m_maskPainter)
        m_maskPainter = std::make_unique<MaskPainter>(self);
    if (!m_colorSettings)
        m_colorSettings = std::make_unique<ColorSettings>(self);
    if (!m_cacheSet)
        m_cacheSet = std::make_unique<ImageCacheSet>(self);
    if (!m_legacyBinder)
        m_legacyBinder = std::make_unique<LegacyBinder>(self);
}

ImageCacheSet& ImgProcLib::Caches()
{
    if (!m_cacheSet)
        EnsureDataParts();
    return *m_cacheSet;
}

ImageTransform& ImgProcLib::GetTransform()
{
    if (!m_transform)
        EnsureDataParts();
    return *m_transform;
}

// Can make parts even on a const engine, since the data fields are mutable.
const ImageTransform& ImgProcLib::GetTransform() const
{
    if (!m_transform)
        EnsureDataParts();
    return *m_transform;
}

ColorSettings& ImgProcLib::GetColorSettings()
{
    if (!m_colorSettings)
        EnsureDataParts();
    return *m_colorSettings;
}

const ColorSettings& ImgProcLib::GetColorSettings() const
{
    if (!m_colorSettings)
        EnsureDataParts();
    return *m_colorSettings;
}

MaskPainter& ImgProcLib::GetMaskPainter()
{
    if (!m_maskPainter)
        EnsureDataParts();
    return *m_maskPainter;
}

const MaskPainter& ImgProcLib::GetMaskPainter() const
{
    if (!m_maskPainter)
        EnsureDataParts();
    return *m_maskPainter;
}

LegacyBinder& ImgProcLib::GetLegacyBinder()
{
    if (!m_legacyBinder)
        EnsureDataParts();
    return *m_legacyBinder;
}

// Each reset is followed by a save, so the neutral state becomes the one later changes are
// measured against. The stored parameter text and adjustment colour are not touched; ClearState
// resets those.
void ImgProcLib::ResetEditing()
{
    m_fullfilled = false;
    GetTransform().ResetState();
    GetTransform().SaveState();
    GetMaskPainter().Clear();
    GetMaskPainter().SaveState();
    GetColorSettings().Reset();
    GetColorSettings().SaveState();
    if (m_previewRenderer)
        m_previewRenderer->ResetZoom();
    if (m_editingContext)
        m_editingContext->HandleZoomAction(0);
}

bool ImgProcLib::Reset()
{
    ResetEditing();
    if (m_previewRenderer)
        m_previewRenderer->ResetSpin();
    // The result is held back so that a failed reopen still counts as a reset and still notifies
    // the editors.
    const bool reopened = Caches().ReopenCaches();
    ++m_resets;
    // The editors reload from the engine (queued when reset off their thread).
    emit GetLegacyBinder().SignalUpdateCurvesFromLib();
    emit GetLegacyBinder().SignalUpdateLevelsFromLib();
    return reopened;
}

bool ImgProcLib::HasChanges(unsigned flags) const
{
    if (GetColorSettings().HasChanges(flags))
        return true;
    if (GetTransform().HasChangesSinceSave(flags))
        return true;
    // The painter takes no flags, so the brush bit is tested here; the other two parts filter by
    // the flags themselves.
    return (flags & ProcessingPaintBrush) != 0 && GetMaskPainter().HasChanges();
}

int ImgProcLib::ResetCount() const
{
    return m_resets.load();
}

// Unlike ResetEditing, this saves only the masks after clearing; the colour settings and transform
// are reset without a SaveState.
void ImgProcLib::ClearState()
{
    m_fullfilled = false;
    GetColorSettings().Reset();
    GetTransform().ResetState();
    {
        // The lock ends before the signals below, because a directly connected slot may call a
        // getter that takes the same mutex.
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_parameters = "{}";
        m_adjustmentColor = {{0, 0, 0, 255}};
    }
    GetMaskPainter().Clear();
    GetMaskPainter().SaveState();
    emit GetLegacyBinder().SignalUpdateCurvesFromLib();
    emit GetLegacyBinder().SignalUpdateLevelsFromLib();
}

// Both texts are parsed into locals first, so a bad canvas cannot leave new parameters stored
// beside old strokes.
bool ImgProcLib::ApplyParameters(const std::string& parameters, const std::string& canvas)
{
    nlohmann::json parsedParameters = nlohmann::json::object();
    BrushStrokes strokes;
    if (!parameters.empty()) {
        // With exceptions off, malformed text gives a discarded value, which is not an object.
        // Both "{" and "[1]" are therefore refused below, while an empty text skips parsing and is
        // stored as "{}".
        parsedParameters = nlohmann::json::parse(parameters, nullptr, false);
        if (!parsedParameters.is_object())
            return false;
    }
    if (!canvas.empty() && !ParseBrushStrokes(canvas, strokes))
        return false;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        // Stores the re-serialised form, not the caller's text: { "b": 1, "a": 2 } becomes
        // {"a":2,"b":1}.
        m_parameters = parsedParameters.dump();
    }
    // An empty canvas leaves strokes empty, so loading it replaces whatever strokes were there.
    GetMaskPainter().Load(std::move(strokes));
    // A complete editing state goes on into the colour settings and the
    // transform.
    if (parsedParameters.contains("filter") && parsedParameters.contains("transform"))
        return Caches().LoadProcessingState(parameters, canvas.empty() ? "[]" : canvas);
    // Parameters with only one of the two keys, such as {"filter":{}}, are stored and reported as
    // success without reaching the colour settings or transform. When both are present and
    // LoadProcessingState fails, the text and strokes set above remain.
    return true;
}

// Returns a copy of the text last set by ApplyParameters or ClearState; edits made directly in the
// parts do not appear in it.
std::string ImgProcLib::GetProcessingParametersText() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_parameters;
}

std::string ImgProcLib::GetBrushStrokesJson() const
{
    return GetMaskPainter().ToJson();
}

void ImgProcLib::SetAdjustmentColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    // All four channels change under one lock, so a reader never gets a mix of two colours.
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_adjustmentColor = {{red, green, blue, alpha}};
}

std::array<uint8_t, 4> ImgProcLib::GetAdjustmentColor() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_adjustmentColor;
}

std::shared_ptr<ImgProcLib> GetImgProcLib()
{
    // A function-local static is initialised once even when threads race here. A caller that keeps
    // its copy of the pointer delays the engine's destruction until that copy goes.
    static const std::shared_ptr<ImgProcLib> engine = std::make_shared<ImgProcLib>();
    return engine;
}

} // namespace VexaImgProc

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include <nlohmann/json.hpp>

namespace VexaImgProc {

ImgProcLib::ImgProcLib()
    : m_caches(this)
    , m_transform(this)
    , m_colorSettings(this)
    , m_maskPainter(this)
{
}

void ImgProcLib::Reset()
{
    m_colorSettings.Reset();
    m_colorSettings.SaveState();
    m_transform.ResetState();
    m_caches.ReopenCaches();
    ++m_resets;
    // The editors reload from the engine (queued when reset off their thread).
    emit m_legacyBinder.SignalUpdateCurvesFromLib();
    emit m_legacyBinder.SignalUpdateLevelsFromLib();
}

int ImgProcLib::ResetCount() const
{
    return m_resets.load();
}

void ImgProcLib::ClearState()
{
    m_fullfilled = false;
    m_colorSettings.Reset();
    m_transform.ResetState();
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_parameters = "{}";
        m_adjustmentColor = {{0, 0, 0, 255}};
    }
    m_maskPainter.Clear();
    m_maskPainter.SaveState();
    emit m_legacyBinder.SignalUpdateCurvesFromLib();
    emit m_legacyBinder.SignalUpdateLevelsFromLib();
}

bool ImgProcLib::ApplyParameters(const std::string& parameters, const std::string& canvas)
{
    nlohmann::json parsedParameters = nlohmann::json::object();
    BrushStrokes strokes;
    if (!parameters.empty()) {
        parsedParameters = nlohmann::json::parse(parameters, nullptr, false);
        if (!parsedParameters.is_object())
            return false;
    }
    if (!canvas.empty() && !ParseBrushStrokes(canvas, strokes))
        return false;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_parameters = parsedParameters.dump();
    }
    m_maskPainter.Load(std::move(strokes));
    return true;
}

std::string ImgProcLib::GetProcessingParametersText() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_parameters;
}

std::string ImgProcLib::GetBrushStrokesJson() const
{
    return m_maskPainter.ToJson();
}

void ImgProcLib::SetAdjustmentColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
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
    static const std::shared_ptr<ImgProcLib> engine = std::make_shared<ImgProcLib>();
    return engine;
}

} // namespace VexaImgProc

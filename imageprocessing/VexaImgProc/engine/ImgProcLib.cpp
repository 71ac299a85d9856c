#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

namespace VexaImgProc {

ImgProcLib::ImgProcLib()
    : m_transform(this)
    , m_colorSettings(this)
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

std::shared_ptr<ImgProcLib> GetImgProcLib()
{
    static const std::shared_ptr<ImgProcLib> engine = std::make_shared<ImgProcLib>();
    return engine;
}

} // namespace VexaImgProc

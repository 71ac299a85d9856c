#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

namespace VexaImgProc {

ImgProcLib::ImgProcLib() = default;

void ImgProcLib::Reset()
{
    m_caches.ReopenCaches();
    ++m_resets;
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

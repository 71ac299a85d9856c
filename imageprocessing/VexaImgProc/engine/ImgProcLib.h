#pragma once

#include "imageprocessing/VexaImgProc/engine/ImageCacheSet.h"

#include <atomic>
#include <memory>

namespace VexaImgProc {

// The image-processing engine record: here only the part that loaders and
// exporters reach, its frame caches. The viewer, its shaders and the
// processing settings join it with the viewer itself.
class ImgProcLib
{
public:
    ImgProcLib();
    ImgProcLib(const ImgProcLib&) = delete;
    ImgProcLib& operator=(const ImgProcLib&) = delete;

    ImageCacheSet& Caches() { return m_caches; }
    // Clears the loaded state and reopens the caches empty.
    void Reset();
    // How many times Reset ran; lets callers see a reset without a viewer.
    int ResetCount() const;

private:
    ImageCacheSet m_caches;
    std::atomic<int> m_resets{0};
};

// The process-wide engine, made on first use and destroyed at exit.
std::shared_ptr<ImgProcLib> GetImgProcLib();

} // namespace VexaImgProc

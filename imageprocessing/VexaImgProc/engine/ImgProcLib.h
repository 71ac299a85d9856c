#pragma once

#include "imageprocessing/VexaImgProc/engine/ColorSettings.h"
#include "imageprocessing/VexaImgProc/engine/ImageCacheSet.h"
#include "imageprocessing/VexaImgProc/engine/ImageTransform.h"
#include "imageprocessing/VexaImgProc/engine/LegacyBinder.h"

#include <atomic>
#include <memory>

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
    // Lives on the thread that first made the engine (the GUI thread).
    LegacyBinder& GetLegacyBinder() { return m_legacyBinder; }
    // Clears the loaded state, resets and saves the colour settings, resets
    // the transform and reopens the caches empty.
    void Reset();
    // How many times Reset ran; lets callers see a reset without a viewer.
    int ResetCount() const;

private:
    ImageCacheSet m_caches;
    ImageTransform m_transform;
    ColorSettings m_colorSettings;
    LegacyBinder m_legacyBinder;
    std::atomic<int> m_resets{0};
};

// The process-wide engine, made on first use and destroyed at exit.
std::shared_ptr<ImgProcLib> GetImgProcLib();

} // namespace VexaImgProc

/*
 * Grades the first frame of the uncompressed image cache against the advanced quality bounds in
 * the settings and writes the result to the console log.
 */
#include "screens/developer/CacheQualityCommand.h"

#include "Sources/Utils/SettingsGroups/Settings.h"
#include "imageprocessing/VexaImgProc/engine/ImageCacheSet.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "screens/developer/ConsoleLog.h"

#include <memory>

// Without an engine the result is 1, so callers get a number and no sign of failure.
int CacheQualityGrade()
{
    const std::shared_ptr<VexaImgProc::ImgProcLib> engine = VexaImgProc::GetImgProcLib();
    if (!engine)
        return 1;
    // Read on every call, so a changed bound takes effect at once.
    const Image3DViewParams& view = Settings::Image3DView();
    return engine->Caches().GradeFirstFrame(VexaImgProc::UncompressedImages, view.AdvancedBaseQualityMax,
                                            view.AdvancedSDQualityMin, view.AdvancedSDQualityMax,
                                            view.AdvancedHDQualityMin);
}

void LogCacheQuality()
{
    LogFormat("Quality %d", CacheQualityGrade());
}

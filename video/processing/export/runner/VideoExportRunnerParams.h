#pragma once

#include "imageprocessing/vimage/IImage.h"
#include "imageprocessing/vimage/IImageAction.h"
#include "video/engine/IVideoInfo.h"
#include "video/processing/loading/MultipleVideoLoader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vstreams {
class IStream;
}

namespace revidovuz {

// One export of a 3D View: where the playback starts and how it runs, the
// processing profile with the images and actions it needs, the playing
// time and rate, and the output file, already opened.
struct VideoExportRunnerParams
{
    // Photo form: a position in the given array; video form: a position in
    // the videos' frame orders, one video after the other.
    int32_t startFrameIndex = 0;
    // Plays the other way round, the start frame still first.
    bool reverse = false;
    // Forward, then backward.
    bool boomerang = false;

    // The pipeline's group: the profile JSON and what its stages draw with.
    std::string profileJson;
    std::shared_ptr<vimage::IImage> paintMask;
    std::shared_ptr<vimage::IImage> logo;
    std::shared_ptr<vimage::IImageAction> colorFilter;
    std::shared_ptr<vimage::IImageAction> maskedBackground;

    // Where the colour tables are kept (UTF-8).
    std::string lutFolder;
    int32_t fps = 30;
    int64_t durationUs = 10000000;
    vvideo::ColorDescription colorDescription{0, 0, 2, 0, 0};
    std::string outputPath;
    std::shared_ptr<vstreams::IStream> outputStream;
};

// What processing chose of one video, as the session keeps it.
struct VideoProcessingData
{
    int32_t firstFrameIndex = -1;
    int32_t lastFrameIndex = -1;
    bool clockwise = true;
    std::vector<int32_t> framesOrder;
};

// The videos to load (in the loader's own form, so the record can be
// handed to it as it is) and one processing record per video, in the same
// order.
struct LoadingParamsAndProcessingResults : MultipleVideoLoadingParams
{
    std::vector<VideoProcessingData> processingResults;
};

// How a run ended.
enum VideoExportStatus : int32_t
{
    VideoExportWritten = 0,
    VideoExportLoadFailed = 1,
    VideoExportCodecMissing = 2, // a video needs a decoder this system lacks
    VideoExportFailed = 3,
};

// Hears one run; called on the threads the run works on, never the GUI
// thread's own event loop, so it must be safe from any thread.
class IVideoExportRunnerDelegate
{
public:
    virtual ~IVideoExportRunnerDelegate() = default;
    // The whole run as one fraction 0..1.
    virtual void OnVideoExportProgress(double fraction) = 0;
    // Once per run, a VideoExportStatus.
    virtual void OnVideoExportFinished(int status) = 0;
};

} // namespace revidovuz

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VexaImgProc {
class IImageCache;
}

namespace vloop {
class FrameSource;
}

// Finds one turn in a range of a video file, or of the engine's preview
// frames, and spreads the output frames over it. The owner resets it, sets
// the video's rotation, runs Detect on its worker thread and reads the
// fields afterwards; nothing here is locked.
class VideoLoopDetector
{
public:
    // Reads the engine's preview-image cache when Detect gets no path.
    VideoLoopDetector();
    // Reads this cache instead (frames by display index).
    explicit VideoLoopDetector(std::shared_ptr<VexaImgProc::IImageCache> previewCache);
    ~VideoLoopDetector();

    void Reset();
    // Also reported to the log hub as "#VideoLoopDetection".
    void SetProgressCallback(std::function<void(float)> callback);
    // 0, 90, 180 or 270 tell which screen direction is forward; any other
    // value leaves `forward` as it is.
    void SetRotation(int32_t degrees);

    // Fills frameIndices with n absolute frame numbers, start and end with
    // the turn (or the range, without loop detection) and, with detectLoop,
    // forward. A negative or out-of-range first or last stands for the
    // video's first or last frame; they may come in either order. An empty
    // path reads the preview cache. False, with start and end -1 and
    // frameIndices unchanged, when n < 1, the video does not open or has no
    // frame, or detectLoop finds no frame to read.
    bool Detect(const std::string& path, int32_t n, int32_t first, int32_t last, bool detectLoop);

    std::vector<int32_t> frameIndices;
    int32_t start = -1;
    int32_t end = -1;
    bool forward = false;
    int32_t rotation = 0;

private:
    bool DetectIn(vloop::FrameSource& source, int32_t n, int32_t first, int32_t last, bool detectLoop);
    void Report(float fraction) const;

    std::function<void(float)> m_progress;
    int32_t m_searchWindow;
    std::shared_ptr<VexaImgProc::IImageCache> m_previewCache;
};

#pragma once

#include "Sources/Utils/vstreams/IStream.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "video/engine/IVideoFrameConverter.h"
#include "video/engine/VideoShared.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace revidovuz {

// How the opening of a video ended; 1 is shown to the operator as
// "#HEVCWindowsError", the others as a plain failure to open.
enum LoadingStatus : int32_t
{
    LoadingOpened = 0,
    LoadingHevcError = 1,
    LoadingNotOpened = 2,
};

// One video as loading left it: the converter is empty when its colour
// table is missing; error is the LoadingStatus the engine reported last.
struct VideoLoadingResult
{
    vvideo::SharedVideo video;
    vvideo::SharedVideoFrameConverter converter;
    int32_t error = LoadingOpened;

    // What the users accept: a video, its converter and no error.
    bool Succeeded() const { return video && converter && error == LoadingOpened; }
};

// What processing chose of one video: the frame range it keeps and the
// frames in the export, the first of which is where the video's images
// start.
struct VideoProcessingResult
{
    int32_t firstFrame = -1;
    int32_t lastFrame = -1;
    bool flag = false;
    std::vector<int32_t> chosenFrames;
};

// A file path with a stream opened on it.
struct PathWithStream
{
    std::string path;
    std::shared_ptr<vstreams::IStream> stream;

    // Takes the other record's path and opens a stream of its own on it with
    // the mode (vstreams::OpenMode bits), releasing the one it held; the
    // stream stays empty when the file does not open. Nothing happens when
    // both are the same record.
    void Assign(const PathWithStream& other, int mode)
    {
        if (&other == this)
            return;
        path = other.path;
        std::shared_ptr<vstreams::IStream> opened = vstreams::OpenFileStream(path, mode);
        stream = opened && opened->IsOpen() ? std::move(opened) : nullptr;
    }
};

} // namespace revidovuz

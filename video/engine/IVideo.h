#pragma once

#include "video/engine/VideoShared.h"

#include <memory>

namespace vstreams {
class IStream;
class ITempFolder;
} // namespace vstreams

namespace vvideo {

// A video read from a stream: loading scans it into a frame index, describes
// it and makes the one reader its users share.
class IVideo
{
public:
    virtual ~IVideo() = default;

    virtual void AddListener(std::shared_ptr<LoadingListener> listener) = 0;
    virtual void RemoveListener(std::shared_ptr<LoadingListener> listener) = 0;
    // keepAlive is held as long as the stream. Threads: 0 automatic, more
    // than 0 that many, less than 0 the decoder's default.
    virtual bool Load(std::shared_ptr<const vstreams::ITempFolder> keepAlive, std::shared_ptr<vstreams::IStream> stream,
                      int decoderThreads, bool hardware) = 0;
    virtual void LoadAsync(std::shared_ptr<const vstreams::ITempFolder> keepAlive,
                           std::shared_ptr<vstreams::IStream> stream, int decoderThreads, bool hardware) = 0;
    virtual bool IsLoaded() const = 0;
    // Empty before a description exists; callable from any thread.
    virtual SharedVideoInfo GetInfo() const = 0;
    // Empty until loaded.
    virtual SharedVideoReader GetReader() const = 0;
};

} // namespace vvideo

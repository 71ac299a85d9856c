#pragma once

#include <memory>

// Shared handles of the video engine, passed between its worker threads and
// the GUI (by value through queued Qt signals).
namespace vvideo {

class IVideoFrame;
class IVideoInfo;
class IVideo;
class IVideoPlayer;
class IVideoReader;
class VideoFragment;
class IVideoFrameConverter;
class PlayerListener;
class LoadingListener;

using SharedVideoFrame = std::shared_ptr<IVideoFrame>;
using SharedVideoInfo = std::shared_ptr<IVideoInfo>;
using SharedVideo = std::shared_ptr<IVideo>;
using SharedVideoPlayer = std::shared_ptr<IVideoPlayer>;
using SharedVideoReader = std::shared_ptr<IVideoReader>;
using SharedVideoFragment = std::shared_ptr<VideoFragment>;
using SharedVideoFrameConverter = std::shared_ptr<IVideoFrameConverter>;

} // namespace vvideo
